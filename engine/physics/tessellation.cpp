/*
 * Builds triangle lists for boxes, capsules and three named meshes by appending to the caller's
 * vertex and index vectors. Each shape takes the current vertex count as its base and offsets its
 * indices by it, so several shapes can share one pair of vectors. Box and capsule triangles go
 * through addOutward, which reads vertex positions to choose the winding, so their vertices must
 * be stored first. The plane and the quad use a fixed index order instead.
 */
#include "engine/physics/tessellation.hpp"

#include <cmath>

namespace eng::tess {

namespace {

constexpr int Segments = 12;   // around the axis
constexpr int RingsPerCap = 3; // latitude steps of each half sphere

/// Adds a triangle, turned so its normal points away from `inside`.
void addOutward(std::vector<Vec3>& verts, std::vector<int>& tris, int a, int b, int c,
                const Vec3& inside) {
    Vec3 n = glm::cross(verts[b] - verts[a], verts[c] - verts[a]);
    Vec3 out = (verts[a] + verts[b] + verts[c]) / 3.f - inside;
    // Swapping two corners reverses the normal. A zero dot product, as for a triangle without
    // area, keeps the order given.
    if (glm::dot(n, out) < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
}

/// Maps a point of a y-axis shape onto `axis` with a cyclic swap (keeps the winding).
Vec3 onAxis(const Vec3& p, int axis) {
    // The old y lands on the chosen axis: (0, 5, 0) becomes (5, 0, 0) for axis 0 and (0, 0, 5) for
    // axis 2.
    if (axis == 0) return {p.y, p.z, p.x};
    if (axis == 2) return {p.z, p.x, p.y};
    return p;
}

} // namespace

void appendBox(const Vec3& half, std::vector<Vec3>& verts, std::vector<int>& tris) {
    const int base = static_cast<int>(verts.size());
    // Bit 0 of i picks the side in x, bit 1 in y and bit 2 in z, so corner 5 (binary 101) is (+x,
    // -y, +z).
    for (int i = 0; i < 8; ++i)
        verts.push_back(
            {i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
    // Each face as two triangles of its four corners (bit patterns of the corner index).
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        // The four corners follow the rim of the face, so f[0] to f[2] is a diagonal and the two
        // triangles cover it exactly.
        addOutward(verts, tris, base + f[0], base + f[1], base + f[2], Vec3(0));
        addOutward(verts, tris, base + f[0], base + f[2], base + f[3], Vec3(0));
    }
}

void appendCapsule(float radius, float halfSegment, int axis, std::vector<Vec3>& verts,
                   std::vector<int>& tris) {
    const int base = static_cast<int>(verts.size());
    // Rings from the top pole to the bottom one; the equator appears once per cap.
    std::vector<std::pair<float, float>> rings; // (height, ring radius)
    // With three rings per cap the latitudes here are 60, 30 and 0 degrees, and 0, -30 and -60
    // below. The poles are left out because each is a single vertex.
    for (int i = 1; i <= RingsPerCap; ++i) {
        float lat = math::Pi / 2 * (1 - float(i) / RingsPerCap);
        rings.push_back({halfSegment + radius * std::sin(lat), radius * std::cos(lat)});
    }
    for (int i = 0; i < RingsPerCap; ++i) {
        float lat = -math::Pi / 2 * float(i) / RingsPerCap;
        rings.push_back({-halfSegment + radius * std::sin(lat), radius * std::cos(lat)});
    }
    const int top = base, bottom = base + 1;
    verts.push_back(onAxis({0, halfSegment + radius, 0}, axis));
    verts.push_back(onAxis({0, -halfSegment - radius, 0}, axis));
    for (auto [y, r] : rings)
        for (int k = 0; k < Segments; ++k) {
            float a = 2 * math::Pi * k / Segments;
            verts.push_back(onAxis({r * std::cos(a), y, r * std::sin(a)}, axis));
        }
    // The modulo closes the ring: k = 12 gives vertex 0 of the same ring, where without it the
    // index would run into the next one.
    auto at = [&](size_t ring, int k) {
        return base + 2 + static_cast<int>(ring) * Segments + (k % Segments);
    };
    // The nearest point on the capsule's straight core: the cap's centre for a cap vertex, the
    // point level with it otherwise.
    auto insideOf = [&](int v) {
        const Vec3& p = verts[v];
        float along = glm::clamp(axis == 0   ? p.x
                                 : axis == 2 ? p.z
                                             : p.y,
                                 -halfSegment, halfSegment);
        return onAxis({0, along, 0}, axis);
    };
    const size_t last = rings.size() - 1;
    for (int k = 0; k < Segments; ++k) {
        addOutward(verts, tris, top, at(0, k), at(0, k + 1), insideOf(top));
        addOutward(verts, tris, bottom, at(last, k + 1), at(last, k), insideOf(bottom));
        for (size_t r = 0; r < last; ++r) {
            Vec3 inside = insideOf(at(r, k)) * 0.5f + insideOf(at(r + 1, k)) * 0.5f;
            addOutward(verts, tris, at(r, k), at(r + 1, k), at(r + 1, k + 1), inside);
            addOutward(verts, tris, at(r, k), at(r + 1, k + 1), at(r, k + 1), inside);
        }
    }
}

bool appendBuiltin(const std::string& name, std::vector<Vec3>& verts, std::vector<int>& tris) {
    if (name == "cube") {
        appendBox(Vec3(0.5f), verts, tris);
        return true;
    }
    const int base = static_cast<int>(verts.size());
    if (name == "plane") {
        verts.insert(verts.end(), {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}});
        // The corners (-5, 0, -5), (5, 0, 5), (5, 0, -5) give a cross product of (0, 100, 0), so
        // the plane faces +y. The same order makes the quad face -z.
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        return true;
    }
    if (name == "quad") {
        verts.insert(verts.end(), {{-.5f, -.5f, 0}, {.5f, -.5f, 0}, {.5f, .5f, 0}, {-.5f, .5f, 0}});
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        return true;
    }
    return false;
}

} // namespace eng::tess
