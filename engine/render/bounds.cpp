/*
 * Computes boxes and tests them, or spheres, against the planes of a view frustum. Planes are
 * scaled to unit normals once, in the constructor, so both tests can compare plain distances with
 * a radius.
 */
#include "engine/render/bounds.hpp"

#include <cmath>
#include <limits>

namespace eng::render {

Aabb Aabb::empty() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Inverted infinities make the first grow set both corners to its point.
    return {Vec3(inf), Vec3(-inf)};
}

void Aabb::grow(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

Aabb Aabb::transformed(const Mat4& m) const {
    // Infinite corners would turn the centre into NaN.
    if (isEmpty()) return *this;
    // Arvo's method: the new extents are the absolute linear part times the old ones.
    Vec3 c = Vec3(m * Vec4(center(), 1));
    Vec3 e = extents();
    Vec3 ne{0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            ne[row] += std::fabs(m[col][row]) * e[col];
    return {c - ne, c + ne};
}

Frustum::Frustum(const Mat4& vp) {
    auto row = [&](int r) { return Vec4(vp[0][r], vp[1][r], vp[2][r], vp[3][r]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Clip space requires -w <= x <= w, so row 3 plus or minus row 0 is non-negative inside; y and
    // z work likewise.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes_) {
        float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::intersects(const Aabb& box) const {
    if (box.isEmpty()) return false;
    Vec3 c = box.center(), e = box.extents();
    for (const Vec4& p : planes_) {
        Vec3 n(p);
        // The box's reach along the plane normal.
        float r = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
        if (glm::dot(n, c) + p.w < -r) return false;
    }
    return true;
}

bool Frustum::intersects(const Vec3& center, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    return true;
}

} // namespace eng::render
