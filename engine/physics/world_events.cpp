// The trigger and contact passes of the 3D world and the delivery of their events.
#include "engine/physics/collision.hpp"
#include "engine/physics/events.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/proxies.hpp"
#include "engine/physics/rigidbody.hpp"

namespace eng {

namespace {

// Names and method pointers run in the same order, exit, enter, stay; a change to one row needs
// the same change in the other.
const physics_events::TriggerHandlers<Collider> kTriggerHandlers{
    "OnTriggerExit",           "OnTriggerEnter",           "OnTriggerStay",
    &Behaviour::OnTriggerExit, &Behaviour::OnTriggerEnter, &Behaviour::OnTriggerStay};

/// Gathers what a moving collider overlaps, for the trigger pass.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsSystem& system;
    const ColliderProxy& self;
    // Can hold the same proxy several times, since Bullet reports each contact point separately.
    std::vector<ColliderProxy*> found;
    TouchCallback(const PhysicsSystem& s, const ColliderProxy& p) : system(s), self(p) {}

    // Replaces Bullet's own group and mask test, so the layer check at the end decides for this
    // query. At least one side must be a trigger, and colliders of the same body or game object
    // never pair up. Two colliders without a body pass the body test, as null does not count as a
    // shared body.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderProxy* o = proxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!o || o == &self || !o->inWorld || !(o->trigger || self.trigger)) return false;
        if (o->body && o->body == self.body) return false;
        if (&o->collider->gameObject() == &self.collider->gameObject()) return false;
        return system.layersCollide(self.layer(), o->layer());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap between the shapes, not an overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the queried object on either side, so the other one is found by
        // comparing addresses.
        const btCollisionObject* other = w0->getCollisionObject() == &self.object
                                             ? w1->getCollisionObject()
                                             : w0->getCollisionObject();
        if (ColliderProxy* o = proxyOf(other)) found.push_back(o);
        return 0;
    }
};

/// The collider behind one side of a contact: a proxy, or a body's compound child.
Collider* colliderAt(const btCollisionObject* o, int childIndex) {
    // The child index is used directly in parts, so parts must keep the order of the compound's
    // child shapes. An index outside it gives null, and findContactPairs then skips the point.
    if (ColliderProxy* p = proxyOf(o)) return p->collider;
    if (BodyRecord* r = bodyOf(o))
        if (childIndex >= 0 && size_t(childIndex) < r->parts.size())
            return r->parts[childIndex]->collider;
    return nullptr;
}

// Velocity of the body at a world point, spin included: turning at (0, 0, 2) rad/s, a point offset
// (3, 0, 0) from the centre of mass adds (0, 6, 0). Anything but a rigid body counts as still.
Vec3 velocityAt(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* b = btRigidBody::upcast(o);
    if (!b) return Vec3(0);
    return bt::vec(b->getVelocityInLocalPoint(point - b->getCenterOfMassPosition()));
}

// Gives one key for both orders of a pair: creation orders 7 and 3 yield (3, 7) either way round.
std::pair<uint64_t, uint64_t> orderKey(const Collider& a, const Collider& b) {
    return {std::min(a.sceneOrder(), b.sceneOrder()), std::max(a.sceneOrder(), b.sceneOrder())};
}

} // namespace

// Two movers that overlap can be seen twice, once from each side. An object outside movers() is
// found only as the other side of a test.
void PhysicsSystem::findTriggerPairs() {
    for (ColliderProxy* m : movers()) {
        if (!m->inWorld) continue;
        TouchCallback cb(*this, *m);
        dynamics().contactTest(&m->object, cb);
        for (ColliderProxy* o : cb.found)
            triggers_.see(*m->collider, *o->collider);
    }
}

// Rebuilds contactInfo_ from Bullet's current manifolds. deliverCollisionEvents looks its pairs up
// there, so it has to run after this pass and before the next.
void PhysicsSystem::findContactPairs() {
    contactInfo_.clear();
    btDispatcher& d = *dynamics().getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Manifolds can keep points that are slightly apart; a gap of up to 0.001 still counts
            // as touching.
            if (pt.getDistance() > 1e-3f) continue;
            Collider* a = colliderAt(m->getBody0(), pt.m_index0);
            Collider* b = colliderAt(m->getBody1(), pt.m_index1);
            if (!a || !b) continue;
            contacts_.see(*a, *b);
            auto key = orderKey(*a, *b);
            // The first accepted point of a pair supplies its details; later points still mark the
            // pair as seen but do not overwrite them.
            if (contactInfo_.count(key)) continue;
            // Stored as seen from the side with the lower creation order.
            const float sign = a->sceneOrder() < b->sceneOrder() ? 1.f : -1.f;
            const btVector3& at = pt.getPositionWorldOnB();
            Vec3 n = bt::vec(pt.m_normalWorldOnB); // from b towards a
            Vec3 rel = velocityAt(m->getBody0(), at) - velocityAt(m->getBody1(), at);
            // After the sign the normal points towards the collider created first, and the
            // velocity is that collider's relative to the other.
            contactInfo_[key] = {bt::vec(at), n * sign, rel * sign};
        }
    }
}

void PhysicsSystem::deliverExits(const std::vector<PairTracker<Collider>::Pair>& exits) {
    physics_events::deliverExits<Collider>(exits, kTriggerHandlers);
}

void PhysicsSystem::deliverTriggerEvents() {
    physics_events::deliverPass<Collider>(triggers_, kTriggerHandlers);
}

void PhysicsSystem::deliverCollisionEvents() {
    auto ch = contacts_.finish();
    for (const auto& p : ch.enters) {
        // A handler run for an earlier pair may have destroyed one of these colliders, so this
        // check must precede the dereference.
        if (!p.alive()) continue;
        Collider &a = *p.a, &b = *p.b; // a has the lower creation order
        // A copy, so handlers that alter contactInfo_ cannot change what the second side receives.
        ContactInfo info = contactInfo_[orderKey(a, b)];
        // The normal points towards self: if a gets (0, 1, 0), b gets (0, -1, 0). The relative
        // velocity flips with it, while the point is shared.
        auto send = [&](Collider& self, Collider& other, float sign) {
            Collision c;
            c.collider = &other;
            c.gameObject = &other.gameObject();
            c.rigidbody = other.attachedRigidbody();
            c.thisCollider = &self;
            c.point = info.point;
            c.normal = info.normal * sign;
            c.relativeVelocity = info.relativeVelocity * sign;
            physics_events::deliver(self.gameObject(), &self.bodyObject(), "OnCollisionEnter",
                                    [&](Behaviour& h) { h.OnCollisionEnter(c); });
        };
        send(a, b, 1.f);
        // The handlers of the first side may have destroyed either collider.
        if (p.alive()) send(b, a, -1.f);
    }
}

} // namespace eng
