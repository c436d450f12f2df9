// The built-in greybox shapes. Triangles are oriented from the vertex normals, so every
// builder only has to get its normals right.
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>

namespace eng::render::shapes {

namespace {

// Collects vertices and triangles for one mesh. A triangle reads the normals of its corners, so
// its vertices must be added first. done() moves the mesh out, which ends the builder's use.
class Builder {
public:
    uint32_t vertex(const Vec3& p, const Vec3& n) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(math::normalize(n));
        return uint32_t(mesh_.positions.size() - 1);
    }
    /// Adds the triangle facing along its normals; degenerate ones are dropped.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh_.positions;
        Vec3 cr = glm::cross(p[b] - p[a], p[c] - p[a]);
        // The cross product is twice the triangle's area in length. Sphere poles rely on this
        // test, as a ring of radius zero makes one triangle of each quad collapse.
        if (glm::dot(cr, cr) < 1e-14f) return;
        const auto& n = mesh_.normals;
        // For corners (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0). With normals
        // pointing up the dot product is -3, so b and c swap and the triangle faces up.
        if (glm::dot(cr, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // The corners must follow the outline, since the split runs from a to c. Either direction will
    // do, because each triangle orients itself.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    /// Joins two rings of `count` vertices starting at r0 and r1 (closed around).
    void band(uint32_t r0, uint32_t r1, int count) {
        for (int j = 0; j < count; ++j) {
            // The last vertex joins back to the first: with 8 vertices, j = 7 gives k = 0.
            uint32_t k = uint32_t((j + 1) % count);
            quad(r0 + j, r0 + k, r1 + k, r1 + j);
        }
    }
    Mesh done() {
        mesh_.finish();
        return std::move(mesh_);
    }

private:
    Mesh mesh_;
};

// Serves for positions and for normals; angle 0 points along +X and a quarter turn along +Z.
Vec3 onCircle(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

/// A ring of vertices around Y; normals tilt from horizontal by `ny` (sphere parts).
uint32_t ring(Builder& b, int segments, float radius, float y, float nr, float ny) {
    uint32_t first = 0;
    for (int j = 0; j < segments; ++j) {
        // The angle stops one step short of a full turn, so there is no duplicate vertex at the
        // seam. The vertices get consecutive indices, which band() and disc() count on when they
        // add j to the first one.
        float a = 2 * math::Pi * float(j) / float(segments);
        uint32_t i = b.vertex(onCircle(a, radius, y), onCircle(a, nr, ny));
        if (j == 0) first = i;
    }
    return first;
}

// A flat cap with vertices of its own. Sharing the rim with a wall would blend the normals and
// round off the edge.
void disc(Builder& b, int segments, float radius, float y, float facing) {
    uint32_t centre = b.vertex({0, y, 0}, {0, facing, 0});
    uint32_t first = ring(b, segments, radius, y, 0, facing);
    for (int j = 0; j < segments; ++j)
        b.triangle(centre, first + j, first + uint32_t((j + 1) % segments));
}

/// Rings of a sphere between polar angles, shifted along Y by `lift`.
void sphereRings(Builder& b, std::vector<uint32_t>& rings, float radius, int segments, float from,
                 float to, int steps, float lift) {
    // Both ends are included, so 8 steps make 9 rings.
    for (int i = 0; i <= steps; ++i) {
        float t = from + (to - from) * float(i) / float(steps);
        // The sine and cosine are already the unit normal of the sphere. The lift moves positions
        // only, so a raised half keeps its shading.
        float s = std::sin(t), c = std::cos(t);
        rings.push_back(ring(b, segments, radius * s, radius * c + lift, s, c));
    }
}

void joinRings(Builder& b, const std::vector<uint32_t>& rings, int segments) {
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        b.band(rings[i], rings[i + 1], segments);
}

float cross2(const Vec2& a, const Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon; falls back to a fan if it stalls.
std::vector<int> triangulate(const std::vector<Vec2>& poly) {
    std::vector<int> left(poly.size()), out;
    for (size_t i = 0; i < poly.size(); ++i)
        left[i] = int(i);
    // A pass clips one ear at most, and a pass that finds none changes nothing. The limit is what
    // ends the loop then; a square gets 24 passes.
    size_t guard = poly.size() * poly.size() + 8;
    while (left.size() > 3 && guard-- > 0) {
        size_t n = left.size();
        for (size_t i = 0; i < n; ++i) {
            int a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
            // Only a left turn can be an ear; inward and straight corners are passed over.
            if (cross2(poly[b] - poly[a], poly[c] - poly[b]) <= 0) continue;
            bool blocked = false;
            for (int o : left)
                if (o != a && o != b && o != c &&
                    insideTriangle(poly[o], poly[a], poly[b], poly[c]))
                    blocked = true;
            if (blocked) continue;
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + long(i));
            // The erase shifts the positions in `left`, so the search starts again with the new
            // size.
            break;
        }
    }
    // Normally three corners remain and give the last triangle, n - 2 in total. After a stall this
    // fans out whatever is left.
    for (size_t i = 1; i + 1 < left.size(); ++i)
        out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

} // namespace

// Each face gets its own four vertices, 24 in all, so that the edges stay hard.
Mesh box(const Vec3& size) {
    Builder b;
    Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        // The two other axes in cyclic order: for axis 1 (Y), u is 2 (Z) and v is 0 (X).
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {-1.f, 1.f}) {
            Vec3 n{0};
            n[axis] = s;
            uint32_t idx[4];
            // These signs walk round the face, the corner order quad() needs.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                Vec3 p = n * h[axis];
                p[u] = su[k] * h[u];
                p[v] = sv[k] * h[v];
                idx[k] = b.vertex(p, n);
            }
            b.quad(idx[0], idx[1], idx[2], idx[3]);
        }
    }
    return b.done();
}

Mesh sphere(float radius, int segments, int rings) {
    Builder b;
    std::vector<uint32_t> rs;
    sphereRings(b, rs, radius, segments, 0, math::Pi, rings, 0);
    joinRings(b, rs, segments);
    return b.done();
}

Mesh capsule(float radius, float height, int segments, int capRings) {
    Builder b;
    // Half the length of the straight part. Radius 0.5 and height 2 give 0.5, so the top is at 0.5
    // + 0.5 = 1. A height below the diameter gives 0 and the shape is a sphere.
    float lift = std::max(0.f, height * 0.5f - radius);
    std::vector<uint32_t> rs;
    sphereRings(b, rs, radius, segments, 0, math::Pi / 2, capRings, lift);
    // Both halves add a ring at the equator. Joining those two rings makes the straight side, so
    // it needs no code of its own.
    sphereRings(b, rs, radius, segments, math::Pi / 2, math::Pi, capRings, -lift);
    joinRings(b, rs, segments);
    return b.done();
}

Mesh cylinder(float radius, float height, int segments) {
    Builder b;
    float h = height * 0.5f;
    uint32_t top = ring(b, segments, radius, h, 1, 0);
    uint32_t bottom = ring(b, segments, radius, -h, 1, 0);
    b.band(top, bottom, segments);
    disc(b, segments, radius, h, 1);
    disc(b, segments, radius, -h, -1);
    return b.done();
}

Mesh plane(float size, int cells) {
    // Samples sit on cell corners, so 10 cells a side need 11 x 11 = 121 heights.
    std::vector<float> flat(size_t(cells + 1) * size_t(cells + 1), 0.f);
    Mesh m = heightField(flat, cells + 1, cells + 1, size / float(cells));
    Vec3 shift(size * 0.5f, 0, size * 0.5f);
    for (Vec3& p : m.positions)
        p -= shift;
    // The builder finished the mesh before the shift, so it is finished again for the centred
    // positions.
    m.finish();
    return m;
}

// Makes a grid from the origin towards +X and +Z, with heights stored row by row along X.
Mesh heightField(const std::vector<float>& heights, int columns, int rows, float cell) {
    Builder b;
    // Bad sizes or too few heights give a mesh without triangles. The sizes are tested first
    // because a negative one would turn huge as size_t.
    if (columns < 2 || rows < 2 || heights.size() < size_t(columns) * size_t(rows)) return b.done();
    // Clamping lets a border sample stand in for its missing neighbour.
    auto at = [&](int x, int z) {
        x = std::clamp(x, 0, columns - 1);
        z = std::clamp(z, 0, rows - 1);
        return heights[size_t(z) * size_t(columns) + size_t(x)];
    };
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) {
            // Slope from the neighbours on both sides: heights 0 and 2 with cell 1 give dx = 1,
            // and the normal leans 45 degrees towards -X.
            float dx = (at(x + 1, z) - at(x - 1, z)) / (2 * cell);
            float dz = (at(x, z + 1) - at(x, z - 1)) / (2 * cell);
            b.vertex({float(x) * cell, at(x, z), float(z) * cell}, {-dx, 1, -dz});
        }
    for (int z = 0; z + 1 < rows; ++z)
        for (int x = 0; x + 1 < columns; ++x) {
            // Matches the order the vertices were added in: with 33 columns, x = 2 and z = 1 give
            // 35.
            uint32_t i = uint32_t(z * columns + x);
            b.quad(i, i + 1, i + 1 + uint32_t(columns), i + uint32_t(columns));
        }
    return b.done();
}

Mesh extrude(const std::vector<Vec2>& outline, float height) {
    Builder b;
    if (outline.size() < 3) return b.done();
    std::vector<Vec2> poly = outline;
    // Sums to twice the signed area, 2 for a counter-clockwise unit square. Only the sign matters:
    // clockwise outlines are reversed, because the wall normals and triangulate() both assume
    // counter-clockwise.
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i)
        area += cross2(poly[i], poly[(i + 1) % poly.size()]);
    if (area < 0) std::reverse(poly.begin(), poly.end());
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % n], d = q - p;
        // The edge direction turned outwards: an edge along +X has the inside at +Z, so its normal
        // is -Z.
        Vec3 normal(d.y, 0, -d.x);
        b.quad(b.vertex({p.x, 0, p.y}, normal), b.vertex({q.x, 0, q.y}, normal),
               b.vertex({q.x, height, q.y}, normal), b.vertex({p.x, height, p.y}, normal));
    }
    // The indices refer to outline points, so one result serves both caps, each adding its own
    // base.
    std::vector<int> tris = triangulate(poly);
    for (float y : {0.f, height}) {
        Vec3 normal(0, y > 0 ? 1.f : -1.f, 0);
        uint32_t base = 0;
        for (size_t i = 0; i < n; ++i) {
            uint32_t v = b.vertex({poly[i].x, y, poly[i].y}, normal);
            if (i == 0) base = v;
        }
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            b.triangle(base + uint32_t(tris[t]), base + uint32_t(tris[t + 1]),
                       base + uint32_t(tris[t + 2]));
    }
    return b.done();
}

} // namespace eng::render::shapes
