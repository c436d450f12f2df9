/*
 * Builds the triangle soup a navigation mesh is baked from and measures finished paths. Quads and
 * boxes are broken down to addTriangle, which gives each triangle three vertices of its own.
 * Walkable flags stay absent until the first obstacle appears; addTriangle and append then fill in
 * the missing ones, so there is one flag per triangle or none at all.
 */
#include "engine/nav/types.hpp"

namespace eng {

const char* pathStatusName(PathStatus s) {
    switch (s) {
    case PathStatus::Complete:
        return "complete";
    case PathStatus::Partial:
        return "partial";
    case PathStatus::Invalid:
        return "invalid";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn about an
    // unhandled new status.
    return "?";
}

float polylineLength(const std::vector<Vec3>& points) {
    if (points.empty()) return NavInfinity;
    float sum = 0;
    // A single point gives 0; (0,0,0), (3,0,4), (3,0,6) give 5 + 2 = 7.
    for (size_t i = 1; i < points.size(); ++i)
        sum += glm::length(points[i] - points[i - 1]);
    return sum;
}

float NavPath::length() const {
    return polylineLength(corners);
}

void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walkable) {
    // Keep `areas` parallel to the triangles once any triangle carries an explicit flag.
    if (areas.empty() && !walkable) areas.assign(triangleCount(), 1);
    const int base = static_cast<int>(verts.size());
    verts.insert(verts.end(), {a, b, c});
    tris.insert(tris.end(), {base, base + 1, base + 2});
    // An obstacle after two walkable triangles makes `areas` {1, 1, 0}. The second test covers an
    // obstacle that comes first, when the assign above has left `areas` empty.
    if (!areas.empty() || !walkable) areas.push_back(walkable ? 1 : 0);
}

void NavGeometry::addQuad(const Vec3& min, const Vec3& max, bool walkable) {
    const float y = min.y;
    // Both triangles are wound to face up; max.y is not used.
    const Vec3 a{min.x, y, min.z}, b{min.x, y, max.z}, c{max.x, y, max.z}, d{max.x, y, min.z};
    addTriangle(a, b, c, walkable);
    addTriangle(a, c, d, walkable);
}

void NavGeometry::addBox(const Vec3& center, const Vec3& size, bool walkable) {
    const Vec3 h = size * 0.5f;
    auto corner = [&](int i) {
        // Index 5 is binary 101, so it gives +x, -y, +z.
        return center + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    };
    // Each face as two triangles over corner indices (bit 0: +x, bit 1: +y, bit 2: +z).
    static const int faces[6][4] = {{0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2},
                                    {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        addTriangle(corner(f[0]), corner(f[1]), corner(f[2]), walkable);
        addTriangle(corner(f[0]), corner(f[2]), corner(f[3]), walkable);
    }
}

void NavGeometry::append(const NavGeometry& other) {
    // Both counts are taken before the inserts: with 3 vertices already here, index 0 of `other`
    // becomes 3.
    const int base = static_cast<int>(verts.size());
    const size_t before = triangleCount();
    verts.insert(verts.end(), other.verts.begin(), other.verts.end());
    for (int i : other.tris)
        tris.push_back(base + i);
    if (areas.empty() && other.areas.empty()) return;
    // Two triangles without flags joined by one obstacle end as {1, 1, 0}.
    areas.resize(before, 1);
    if (other.areas.empty())
        areas.resize(triangleCount(), 1);
    else
        areas.insert(areas.end(), other.areas.begin(), other.areas.end());
}

bool NavGeometry::valid() const {
    // Checked first because triangleCount() rounds down; an empty soup passes.
    if (tris.size() % 3 != 0) return false;
    if (!areas.empty() && areas.size() != triangleCount()) return false;
    const int n = static_cast<int>(verts.size());
    for (int i : tris)
        if (i < 0 || i >= n) return false;
    return true;
}

} // namespace eng
