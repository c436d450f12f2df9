#pragma once
// Axis-aligned boxes and view frustums: the culling that both renderers share.
#include "engine/core/math.hpp"

#include <array>

namespace eng::render {

struct Aabb {
    Vec3 min{0}, max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    /// The box around this one after `m` (a box stays a box, possibly larger).
    Aabb transformed(const Mat4& m) const;
    void grow(const Vec3& p);
    static Aabb empty();
    bool isEmpty() const { return min.x > max.x; }
};

/// Six planes (left, right, bottom, top, near, far) pointing inwards.
class Frustum {
public:
    /// From a view-projection matrix in OpenGL clip space (z in -w..w).
    explicit Frustum(const Mat4& viewProjection);
    /// False only when the box lies wholly outside one plane (conservative).
    bool intersects(const Aabb& box) const;
    bool intersects(const Vec3& center, float radius) const;

private:
    std::array<Vec4, 6> planes_;
};

} // namespace eng::render
