#pragma once
// What OnCollisionEnter receives: the other side of a contact that began this step.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

class Collider;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // its object
    Rigidbody* rigidbody = nullptr;   // its rigid body, if any
    Collider* thisCollider = nullptr; // the receiving side's collider
    Vec3 point{0};                    // a contact point, world space
    Vec3 normal{0};                   // at the point, from the other side towards this one
    Vec3 relativeVelocity{0};         // this side's velocity minus the other's, at contact

    const std::string& tag() const { return gameObject->tag(); }
    bool compareTag(const std::string& t) const { return gameObject->compareTag(t); }
};

} // namespace eng
