#pragma once
// What the physics world keeps for each collider and each rigid body (internal).
#include "engine/physics/bullet_util.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

#include <memory>
#include <tuple>
#include <vector>

namespace eng {

struct BodyRecord;

/// Bullet user index of the world's objects.
enum ObjectKind : int { ProxyKind = 1, BodyKind = 2 };

/// One enabled collider: its Bullet object, used by queries, triggers, the controller's
/// sweeps and, for static and controller colliders, as what dynamic bodies collide with.
struct ColliderProxy {
    Collider* collider = nullptr;
    btCollisionObject object;
    BuiltShape built;
    ShapeKey key{};
    BodyRecord* body = nullptr;  // the rigid body it moves with
    Transform* parent = nullptr; // parent when last attached (re-attach on a change)
    Vec3 pos{0}, scale{1};
    Quat rot{1, 0, 0, 0};
    // The transform's local pose and the centre at the last sync: a root transform whose
    // locals are unchanged needs no world-pose math.
    Vec3 localPos{0}, localScale{1}, centre{0};
    Quat localRot{1, 0, 0, 0};
    bool trigger = false;
    bool inWorld = false; // has a shape and sits in the Bullet world
    bool flagged = false; // its fields are read whole at the next sync

    bool moves() const { return body != nullptr || collider->isController(); }
    int layer() const { return collider->gameObject().layer(); }
};

/// The fields of a rigid body that the world copies into Bullet.
inline auto settingsOf(const Rigidbody& rb) {
    return std::tuple(rb.isKinematic, rb.mass, rb.drag, rb.angularDrag, rb.useGravity,
                      rb.constraints, rb.continuous);
}

/// One enabled rigid body: a Bullet body whose compound holds its non-trigger colliders.
struct BodyRecord {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btSphereShape placeholder{0.01f};  // the shape of a body without colliders
    std::vector<ColliderProxy*> parts; // compound child i is parts[i]
    bool partsDirty = true;
    bool partsMoved = false;
    // What was last applied, to notice changed fields and written transforms.
    Vec3 pos{0};
    Quat rot{1, 0, 0, 0};
    bool kinematic = false;
    decltype(settingsOf(std::declval<Rigidbody>())) applied;
};

inline ColliderProxy* proxyOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == ProxyKind ? static_cast<ColliderProxy*>(o->getUserPointer())
                                               : nullptr;
}
inline BodyRecord* bodyOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == BodyKind ? static_cast<BodyRecord*>(o->getUserPointer())
                                              : nullptr;
}

} // namespace eng
