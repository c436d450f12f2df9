#pragma once
// Triangle surfaces of the primitive shapes, shared by the geometry export and the mesh
// collider's built-ins. Triangles wind so that (b - a) × (c - a) points outwards.
#include "engine/core/math.hpp"

#include <string>
#include <vector>

namespace eng::tess {

/// An axis-aligned box of half extents `half` about the origin.
void appendBox(const Vec3& half, std::vector<Vec3>& verts, std::vector<int>& tris);
/// A capsule about the origin along `axis` (0 x, 1 y, 2 z) whose straight part is
/// 2 × halfSegment long; halfSegment 0 gives a sphere.
void appendCapsule(float radius, float halfSegment, int axis, std::vector<Vec3>& verts,
                   std::vector<int>& tris);
/// The named built-in mesh ("cube", "plane", "quad"); false for an unknown name.
bool appendBuiltin(const std::string& name, std::vector<Vec3>& verts, std::vector<int>& tris);

} // namespace eng::tess
