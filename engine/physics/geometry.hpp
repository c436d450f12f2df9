#pragma once
// World-space triangles of the scene's static colliders, for the navigation bake and for
// debug drawing. Read straight from the components and transforms, so it works before
// the physics system has stepped (at scene load).
#include "engine/core/math.hpp"

#include <cstdint>
#include <vector>

namespace eng {

class Scene;
class Collider;

/// Navigation role of a collider's triangles (Collider::navArea).
enum NavArea : int {
    NavIgnore = -1,  // left out of the bake
    NavObstacle = 0, // rasterised but never walkable
    NavWalkable = 1, // walkable where the slope allows (the default)
};

/// Appends the surface of one collider in world space: boxes as 12 triangles, spheres and
/// capsules as coarse tessellations, meshes as they are, height fields as two triangles per
/// cell. Returns the number of triangles added.
size_t appendColliderTriangles(const Collider& collider, std::vector<Vec3>& verts,
                               std::vector<int>& tris);

/// Every enabled, non-trigger collider on an active object of `layerMask` that does not move
/// with physics (no rigid body, or a kinematic one), except character controllers and
/// colliders with navArea == NavIgnore. `areas`, when given, receives one entry per added
/// triangle: the collider's navArea (0 obstacle, 1 walkable). Output is appended, in scene
/// order, so equal scenes give equal arrays (the navigation cache keys on them).
void collectStaticGeometry(Scene& scene, uint32_t layerMask, std::vector<Vec3>& verts,
                           std::vector<int>& tris, std::vector<uint8_t>* areas = nullptr);

} // namespace eng
