// The Rigidbody component and the system's handling of bodies.
#include "engine/physics/rigidbody.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/continuous.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/proxies.hpp"

#include <cmath>

namespace eng {

// Connects each enabled Rigidbody to a Bullet body held in a BodyRecord. Enabling creates the
// record, gathers the colliders below the object into a compound and hands over the pending
// velocities; disabling stores the velocities back and frees the record. While record_ is null,
// velocity calls work on the pending values, otherwise on the Bullet body. Around a step, syncBody
// carries changed settings and written transforms into Bullet, and writeBackBodies carries
// simulated poses out. Both compare or update the pose kept in the record, which is how a written
// transform is told from a simulated one.
ENG_REGISTER(Rigidbody)

namespace {

// Bullet multiplies motion on each axis by these factors, so 0 freezes it. With firstBit 1,
// FreezePositionY (bit 2) gives (1, 0, 1).
btVector3 freezeFactors(int constraints, int firstBit) {
    auto f = [&](int axis) { return (constraints >> (firstBit + axis)) & 1 ? 0.f : 1.f; };
    return {f(0), f(1), f(2)};
}

// Per-second drag as Bullet's damping fraction.
float damping(float drag) {
    // Bullet scales velocity by (1 - damping)^dt, which makes this exp(-drag * dt) whatever the
    // step. Drag 1 gives damping 0.632, and a step of 0.02 s keeps 98% of the speed.
    return drag <= 0 ? 0.f : 1.f - std::exp(-drag);
}

// A body without colliders gets zero inertia, which Bullet stores as zero inverse inertia, so
// torques do not turn it.
btVector3 localInertia(BodyRecord& r, float mass) {
    btVector3 inertia(0, 0, 0);
    if (!r.parts.empty()) r.compound->calculateLocalInertia(mass, inertia);
    return inertia;
}

// Boxes and hulls of dynamic bodies meet triangles by face clipping (PhysicsSystem), which
// needs their faces. Static and kinematic ones never meet triangles (kinematic bodies do not
// pair with static colliders), so they keep the closest-point test against other bodies.
bool hasFaces(const btCollisionShape& shape) {
    return shape.isPolyhedral() &&
           static_cast<const btPolyhedralConvexShape&>(shape).getConvexPolyhedron();
}

// Skips shapes that already have faces, so configureBody can call it on every pass without
// computing them again.
void giveFaces(btCollisionShape& shape) {
    if (shape.isPolyhedral() && !hasFaces(shape))
        static_cast<btPolyhedralConvexShape&>(shape).initializePolyhedralFeatures();
}

} // namespace

// ---- component ---------------------------------------------------------------------------

void Rigidbody::OnEnable() {
    // Without a physics system record_ stays null, and velocities simply stay pending.
    if (auto* s = engine().system<PhysicsSystem>()) s->addBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* s = engine().system<PhysicsSystem>()) s->removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    if (!record_) return pendingVelocity_;
    const btRigidBody& b = *record_->body;
    // The stored velocity is ignored while the body sleeps, so callers read exactly zero.
    return b.isActive() ? bt::vec(b.getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!record_) {
        pendingVelocity_ = v;
        return;
    }
    record_->body->setLinearVelocity(bt::vec(v));
    // A sleeping body would not move with its new velocity and would still read zero, so it is
    // woken.
    record_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    if (!record_) return pendingAngular_;
    const btRigidBody& b = *record_->body;
    return b.isActive() ? bt::vec(b.getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!record_) {
        pendingAngular_ = w;
        return;
    }
    record_->body->setAngularVelocity(bt::vec(w));
    record_->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the division below finite for a mass of zero. An impulse of 10 on mass 2
    // adds 5 to the pending velocity.
    const float m = std::max(mass, 1e-6f);
    if (!record_) {
        if (mode == ForceMode::Impulse) pendingVelocity_ += force / m;
        if (mode == ForceMode::VelocityChange) pendingVelocity_ += force;
        return; // continuous forces need a body in the world
    }
    btRigidBody& b = *record_->body;
    b.activate(true);
    switch (mode) {
    case ForceMode::Force:
        b.applyCentralForce(bt::vec(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass again, so it cancels out: acceleration 3 on mass 2 is applied
        // as force 6.
        b.applyCentralForce(bt::vec(force * m));
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(bt::vec(force));
        break;
    case ForceMode::VelocityChange:
        // setLinearVelocity does not apply the linear factor as the force and impulse calls do, so
        // frozen axes are masked here.
        b.setLinearVelocity(b.getLinearVelocity() + bt::vec(force) * b.getLinearFactor());
        break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    // Unlike AddForce, this keeps nothing for later: a torque given before the body is in the
    // world is dropped in every mode.
    if (isKinematic || !record_) return;
    btRigidBody& b = *record_->body;
    b.activate(true);
    const btVector3 t = bt::vec(torque);
    switch (mode) {
    case ForceMode::Force:
        b.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        b.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
        break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& centre, float radius, ForceMode mode) {
    const Vec3 d = transform().position() - centre;
    const float dist = glm::length(d);
    // Past this test the radius is larger than a positive distance, so both divisions below are
    // defined. With force 100 and radius 10, a body at distance 4 gets 60.
    if (dist <= 1e-6f || dist >= radius) return;
    AddForce(d / dist * (force * (1 - dist / radius)), mode);
}

bool Rigidbody::IsSleeping() const {
    // A kinematic body never deactivates, and one without a record is not simulated, so both count
    // as awake.
    return record_ && !isKinematic && !record_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (record_) record_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!record_ || isKinematic) return;
    // Velocities are cleared first, or the body would resume its old motion when woken.
    record_->body->setLinearVelocity(btVector3(0, 0, 0));
    record_->body->setAngularVelocity(btVector3(0, 0, 0));
    record_->body->setActivationState(ISLAND_SLEEPING);
}

// ---- system ------------------------------------------------------------------------------

void PhysicsSystem::addBody(Rigidbody& rb) {
    // A second call for a registered body does nothing, so there is one record per Rigidbody.
    if (tearingDown(rb) || rb.record_) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& r = *owned;
    r.rb = &rb;
    // There is no motion state: syncBody and writeBackBodies move the poses instead. Mass 0 and
    // the placeholder shape only serve until rebuildCompound below.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &r.placeholder);
    r.body = std::make_unique<btRigidBody>(info);
    r.body->setUserIndex(BodyKind);
    // bodyOf reads this pointer back. The record is allocated on its own, so its address holds
    // when bodies_ grows.
    r.body->setUserPointer(&r);
    r.body->setSleepingThresholds(0.1f, 0.25f);
    r.compound = std::make_unique<btCompoundShape>();
    r.pos = rb.transform().position();
    r.rot = rb.transform().rotation();
    r.body->setWorldTransform(bt::pose(r.pos, r.rot));
    r.body->setInterpolationWorldTransform(r.body->getWorldTransform());
    rb.record_ = &r;
    bodies_.push_back(std::move(owned));
    // The record is registered by now, so colliders can move to it. rebuildCompound collects the
    // proxies that point to this record and must therefore come after.
    reattachUnder(rb.transform());
    rebuildCompound(r); // adds the body to the world with its settings
    r.body->setLinearVelocity(bt::vec(rb.pendingVelocity_));
    r.body->setAngularVelocity(bt::vec(rb.pendingAngular_));
    rb.pendingVelocity_ = rb.pendingAngular_ = Vec3(0);
    structureChanged_ = true;
}

void PhysicsSystem::removeBody(Rigidbody& rb) {
    BodyRecord* r = rb.record_;
    if (!r) return;
    // Must be read while record_ is set, since afterwards these getters return the pending values.
    // They carry the motion over to the next enable; a sleeping body stores zero.
    rb.pendingVelocity_ = rb.velocity();
    rb.pendingAngular_ = rb.angularVelocity();
    dynamics().removeRigidBody(r->body.get());
    rb.record_ = nullptr;
    // record_ is already null, so no collider is attached here again, while the record itself
    // still exists for proxies that point to it. It is erased only after they have moved.
    reattachUnder(rb.transform()); // its colliders go to a body further up, or become static
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](auto& b) { return b.get() == r; });
    bodies_.erase(it);
    structureChanged_ = true;
}

void PhysicsSystem::applyBodySettings(BodyRecord& r) {
    btRigidBody& b = *r.body;
    if (b.isInWorld()) dynamics().removeRigidBody(&b);
    configureBody(r);
    // Group and mask are given explicitly because the short overload would put kinematic bodies in
    // Bullet's static group.
    dynamics().addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // A body switched from dynamic to kinematic still has the faces configureBody once gave its
    // parts.
    if (r.kinematic) dropFaces(r);
}

// Shapes are built without faces, so a part that has them is built again.
void PhysicsSystem::dropFaces(BodyRecord& r) {
    std::vector<ColliderProxy*> faced;
    for (ColliderProxy* p : r.parts)
        if (hasFaces(*p->built.shape)) faced.push_back(p);
    // The parts are gathered before any rebuild, so the loop does not depend on what rebuildShape
    // does to r.parts.
    for (ColliderProxy* p : faced)
        rebuildShape(*p);
}

// Bullet sorts bodies into moving and static ones when they are added, so this runs while
// the body is out of the world.
void PhysicsSystem::configureBody(BodyRecord& r) {
    Rigidbody& rb = *r.rb;
    btRigidBody& b = *r.body;
    r.kinematic = rb.isKinematic;
    if (!r.kinematic)
        for (ColliderProxy* p : r.parts)
            giveFaces(*p->built.shape);
    // Mass 0 means immovable in Bullet, which suits a kinematic body. A dynamic one is kept above
    // zero so it does not turn static.
    const float mass = r.kinematic ? 0.f : std::max(rb.mass, 1e-6f);
    b.setMassProps(mass, localInertia(r, mass));
    // Read after setMassProps, which marks a body of mass 0 as static; that mark is cleared here
    // before the kinematic one is set.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setCollisionFlags(r.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // The plain setter cannot leave DISABLE_DEACTIVATION, so a body turning from kinematic to
    // dynamic needs the forced one.
    b.forceActivationState(r.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.updateInertiaTensor();
    b.setDamping(damping(rb.drag), damping(rb.angularDrag));
    b.setLinearFactor(freezeFactors(rb.constraints, 1));
    b.setAngularFactor(freezeFactors(rb.constraints, 4));
    // Without this flag, addRigidBody would overwrite the body's zero gravity with the world's.
    int bodyFlags = b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    b.setFlags(rb.useGravity ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(rb.useGravity ? bt::vec(gravity_) : btVector3(0, 0, 0));
    // Continuous bodies sweep their parts whenever a step could carry them half way through
    // their thinnest part (continuous.hpp).
    const float thinnest = continuous::thinnestHalfExtent(*b.getCollisionShape());
    // A thinnest half extent of 0.1 gives a threshold of 0.05. Zero turns the sweep off.
    b.setCcdMotionThreshold(rb.continuous ? std::max(thinnest * 0.5f, 1e-3f) : 0.f);
    r.applied = settingsOf(rb);
}

void PhysicsSystem::rebuildCompound(BodyRecord& r) {
    btRigidBody& b = *r.body;
    if (b.isInWorld()) dynamics().removeRigidBody(&b);
    r.parts.clear();
    for (auto& p : proxies_)
        if (p->body == &r && !p->trigger && p->inWorld) r.parts.push_back(p.get());
    // Only a compound of 9 or more parts gets an internal box tree. The old compound is freed here
    // while the body still points to it, so its shape must not be used before setCollisionShape
    // below.
    r.compound = std::make_unique<btCompoundShape>(r.parts.size() > 8);
    // Child poses are relative to the body: unrotated at x = 5, with a collider at x = 7, the
    // child sits at x = 2.
    const btTransform inv = b.getWorldTransform().inverse();
    for (ColliderProxy* p : r.parts)
        r.compound->addChildShape(inv * p->object.getWorldTransform(), p->built.shape.get());
    b.setCollisionShape(r.parts.empty() ? static_cast<btCollisionShape*>(&r.placeholder)
                                        : r.compound.get());
    r.partsDirty = r.partsMoved = false;
    // Follows the new shape, since inertia and the sweep threshold are computed from it.
    configureBody(r);
    dynamics().addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsSystem::updateCompoundPoses(BodyRecord& r) {
    const btTransform inv = r.body->getWorldTransform().inverse();
    // The flag false puts off the compound's bounds, which are then computed once after the loop
    // instead of once per child.
    for (size_t i = 0; i < r.parts.size(); ++i)
        r.compound->updateChildTransform(int(i), inv * r.parts[i]->object.getWorldTransform(),
                                         false);
    r.compound->recalculateLocalAabb();
    dynamics().updateSingleAabb(r.body.get());
    r.partsMoved = false;
}

void PhysicsSystem::syncBody(BodyRecord& r, bool full) {
    Rigidbody& rb = *r.rb;
    // Runs before the pose is handled because it updates r.kinematic, which decides below how a
    // move is treated.
    if (full && settingsOf(rb) != r.applied) applyBodySettings(r);
    const Transform& t = rb.transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    // An exact comparison works because writeBackBodies stores the values read back from the
    // transform.
    if (pos == r.pos && rot == r.rot) return;
    r.pos = pos;
    r.rot = rot;
    btRigidBody& b = *r.body;
    b.setWorldTransform(bt::pose(pos, rot));
    // For a kinematic body the old interpolation pose is kept on purpose: Bullet derives its
    // velocity from the difference, and pushes other bodies with it. A move of 0.1 in a step of
    // 0.02 s becomes 5 per second.
    if (!r.kinematic) {
        // A written transform is a teleport: no sweep from the old pose.
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.activate(true);
    }
    dynamics().updateSingleAabb(&b);
}

void PhysicsSystem::writeBackBodies() {
    for (auto& r : bodies_) {
        btRigidBody& b = *r->body;
        // Kinematic bodies take their pose from the transform, and sleeping ones have not moved.
        if (r->kinematic || !b.isActive()) continue;
        Transform& t = r->rb->transform();
        const btTransform& x = b.getWorldTransform();
        t.setPositionAndRotation(bt::vec(x.getOrigin()), bt::quat(x.getRotation()));
        // Read back what the transform holds, so the next sync sees no teleport.
        r->pos = t.position();
        r->rot = t.rotation();
    }
}

} // namespace eng
