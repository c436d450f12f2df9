#pragma once
// Inverse-kinematics building blocks shared by the IK rig and the head look-at.
#include "engine/core/object.hpp"

#include <string>

namespace eng::ik {

/// Bends root-mid-end (shoulder-elbow-hand) so the end reaches `goal`, or points at it
/// straight when it is out of reach. The middle joint bends toward `bendHint` (the part
/// of it across the root-goal line; the chain's current bend when that is nothing). Bone
/// lengths are kept; only the world rotations of root and mid change.
void solveTwoBone(Transform& root, Transform& mid, Transform& end, const Vec3& goal,
                  const Vec3& bendHint);

/// `dir` turned toward `forward` so that the angle between them is at most
/// 180° × (1 − clampWeight); clampWeight 0 leaves it free, 1 locks it to `forward`.
Vec3 clampDirection(const Vec3& forward, const Vec3& dir, float clampWeight);

/// Turns a joint so its forward moves toward `dir`, by `weight` of the way (world space).
void turnToward(Transform& joint, const Vec3& dir, float weight);

/// A descendant by name, depth first (the joints of a greybox character).
Transform* findDescendant(Transform& root, const std::string& name);

} // namespace eng::ik
