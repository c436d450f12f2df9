/*
 * Works out joint rotations in world space for a two-bone reach and for a weighted turn, and also
 * limits look directions and finds joints by name. New rotations are multiplied on the left, so
 * they turn a joint about world axes from its present pose.
 */
#include "engine/anim/ik_solver.hpp"

#include <algorithm>
#include <cmath>

namespace eng::ik {

namespace {

Vec3 anyPerpendicular(const Vec3& v) {
    Vec3 p = glm::cross(v, math::Up);
    // A v parallel to Up gives a zero cross product, so Right takes over.
    if (math::sqrMagnitude(p) < 1e-8f) p = glm::cross(v, math::Right);
    return math::normalize(p);
}

} // namespace

void solveTwoBone(Transform& root, Transform& mid, Transform& end, const Vec3& goal,
                  const Vec3& bendHint) {
    const float eps = 1e-4f;
    Vec3 a = root.position(), b = mid.position(), c = end.position();
    float lab = glm::length(b - a), lcb = glm::length(c - b);
    Vec3 toGoal = goal - a;
    if (lab < eps || lcb < eps || math::sqrMagnitude(toGoal) < eps * eps) return;
    Vec3 dir = glm::normalize(toGoal);
    // Keeps the triangle from collapsing into a line. The low bound stays under the high one only
    // because bones shorter than eps have returned above.
    float lat = std::clamp(glm::length(toGoal), std::abs(lab - lcb) + eps, lab + lcb - eps);

    // Where the middle joint goes: on the goal line's side that the hint points to, at the
    // angle the law of cosines gives.
    Vec3 side = math::projectOnPlane(bendHint, dir);
    if (math::sqrMagnitude(side) < 1e-10f) side = math::projectOnPlane(b - a, dir);
    side = math::sqrMagnitude(side) < 1e-10f ? anyPerpendicular(dir) : glm::normalize(side);
    // Bones of 0.3 and 0.3 with lat 0.3 give cosA = 0.5, which puts the middle joint 0.15 along
    // the goal line and about 0.26 to the side.
    float cosA = std::clamp((lab * lab + lat * lat - lcb * lcb) / (2 * lab * lat), -1.f, 1.f);
    float sinA = std::sqrt(std::max(0.f, 1 - cosA * cosA));
    Vec3 midGoal = a + dir * (lab * cosA) + side * (lab * sinA);

    root.setRotation(math::fromToRotation(b - a, midGoal - a) * root.rotation());
    // Read again, since turning the root has moved the joints below it.
    Vec3 m = mid.position();
    Vec3 endGoal = a + dir * lat;
    mid.setRotation(math::fromToRotation(end.position() - m, endGoal - m) * mid.rotation());
}

Vec3 clampDirection(const Vec3& forward, const Vec3& dir, float clampWeight) {
    float w = math::clamp01(clampWeight);
    if (w <= 0) return dir;
    float limit = 180.f * (1.f - w);
    float angle = math::angle(forward, dir);
    if (angle <= limit || angle < 1e-4f) return dir;
    // With clampWeight 0.5 the limit is 90 degrees, so a direction 120 degrees off goes 90 / 120 =
    // 0.75 of the way from forward.
    return math::slerp(math::normalize(forward), math::normalize(dir), limit / angle) *
           glm::length(dir);
}

void turnToward(Transform& joint, const Vec3& dir, float weight) {
    if (weight <= 0 || math::sqrMagnitude(dir) < 1e-10f) return;
    Quat full = math::fromToRotation(joint.forward(), dir);
    joint.setRotation(math::slerp(math::Identity, full, std::min(weight, 1.f)) * joint.rotation());
}

// The root itself is not tested, and the first match hides later ones of the same name.
Transform* findDescendant(Transform& root, const std::string& name) {
    for (Transform* c : root.children()) {
        if (c->gameObject().name() == name) return c;
        if (Transform* t = findDescendant(*c, name)) return t;
    }
    return nullptr;
}

} // namespace eng::ik
