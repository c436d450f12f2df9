#include "engine/physics/physics_system.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/bullet_util.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/continuous.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/proxies.hpp"
#include "engine/physics/rigidbody.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <algorithm>

namespace eng {

namespace {

/// Simulation pairs: a rigid body against another body or against a static or controller
/// collider, as the layer matrix allows, one of them dynamic or a controller. Triggers and
/// the proxies of bodies never pair: triggers are found by the system's own pass, bodies
/// collide through their compounds. A kinematic body never pairs with a static collider
/// or another kinematic body: neither side moves the other and no collision event comes of
/// it, and an item resting kinematic on the terrain would otherwise be met every step.
/// A body's pairs are found again when it turns kinematic or dynamic (it re-enters the
/// world).
struct PairFilter : btOverlapFilterCallback {
    const PhysicsSystem* system = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        BodyRecord *ba = bodyOf(a), *bb = bodyOf(b);
        if (!ba && !bb) return false;
        if (ba && bb)
            return ba != bb && !ba->parts.empty() && !bb->parts.empty() &&
                   !(ba->kinematic && bb->kinematic) &&
                   system->layersCollide(ba->rb->gameObject().layer(),
                                         bb->rb->gameObject().layer());
        BodyRecord* body = ba ? ba : bb;
        const ColliderProxy* p = proxyOf(ba ? b : a);
        if (!p || p->trigger || p->body || body->parts.empty()) return false;
        if (body->kinematic && !p->collider->isController()) return false;
        return system->layersCollide(body->rb->gameObject().layer(), p->layer());
    }
};

/// Bullet's islands, built from the rigid bodies alone (the stock manager walks every
/// collision object twice a step). Static and kinematic objects never merge islands.
class BodyIslands : public btSimulationIslandManager {
public:
    explicit BodyIslands(const btAlignedObjectArray<btRigidBody*>& bodies) : bodies_(bodies) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (int i = 0; i < bodies_.size(); ++i) {
            btRigidBody* b = bodies_[i];
            if (!b->isStaticOrKinematicObject()) b->setIslandTag(index++);
            b->setCompanionId(-1);
            b->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }
    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (int i = 0; i < bodies_.size(); ++i) {
            btRigidBody* b = bodies_[i];
            if (b->isStaticOrKinematicObject()) {
                b->setIslandTag(-1);
                b->setCompanionId(-2);
                continue;
            }
            b->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = b->getWorldArrayIndex();
            b->setCompanionId(-1);
            ++index;
        }
    }

private:
    const btAlignedObjectArray<btRigidBody*>& bodies_;
};

/// Bullet's world with its per-step passes over every collision object narrowed to the
/// rigid bodies. Static colliders are the most and move only when we move them; they and
/// the controller and body-part objects get their boxes updated when the sync places them.
class BodyWorld : public btDiscreteDynamicsWorld {
public:
    BodyWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
              btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager =
            new (btAlignedAlloc(sizeof(BodyIslands), 16)) BodyIslands(m_nonStaticRigidBodies);
    }
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
    }
    void saveKinematicState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject())
                b->saveKinematicState(dt);
        }
    }
    // Bullet's motion clamping skips compound shapes, and every body here is one.
    void integrateTransforms(btScalar dt) override {
        btTransform to;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& b = *m_nonStaticRigidBodies[i];
            b.setHitFraction(1);
            if (!b.isActive() || b.isStaticOrKinematicObject()) continue;
            b.predictIntegratedTransform(dt, to);
            const btScalar motion = (to.getOrigin() - b.getWorldTransform().getOrigin()).length2();
            if (b.getCcdSquareMotionThreshold() > 0 && motion > b.getCcdSquareMotionThreshold()) {
                const continuous::Hit hit = continuous::firstHit(*this, b, to);
                if (hit.fraction < 1) {
                    b.predictIntegratedTransform(dt * hit.fraction, to);
                    const btVector3 v = b.getLinearVelocity();
                    b.setLinearVelocity(v - std::min(v.dot(hit.normal), btScalar(0)) * hit.normal);
                }
            }
            b.proceedToTransform(to);
        }
    }
    using btDiscreteDynamicsWorld::addRigidBody;
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        // A body made static keeps no island of its dynamic days.
        if (body->isStaticOrKinematicObject()) body->setIslandTag(-1);
    }
};

btTransform proxyTransform(const ColliderProxy& p) {
    return bt::pose(p.pos, p.rot) *
           btTransform(btQuaternion::getIdentity(), bt::vec(p.built.offset));
}

} // namespace

struct PhysicsSystem::Bullet {
    PairFilter filter; // outlives the world that calls it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BodyWorld world{&dispatcher, &broadphase, &solver, &config};
};

PhysicsSystem::PhysicsSystem()
    : bt_(std::make_unique<Bullet>()), world2D_(std::make_unique<Physics2D>()) {
    layerMatrix_.fill(~uint32_t(0));
    bt_->filter.system = this;
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    // Static colliders only move when we move them, and we update their bounds then.
    bt_->world.setForceUpdateAllAabbs(false);
    bt_->world.setGravity(bt::vec(gravity_));
    // Boxes against triangles (terrain, meshes) by face clipping rather than by one closest
    // point a step: a small box gets its whole face in contact at once instead of tipping
    // on one corner into the ground, and a deep contact keeps the side the box came from.
    // Bodies' boxes get the faces this needs in rigidbody.cpp.
    bt_->world.getDispatchInfo().m_enableSatConvex = true;
    // A body at rest sleeps after half a second below the thresholds (Bullet waits two): the
    // clipping above costs every awake body on the ground, and a scene's items all settle
    // at once when it loads.
    gDeactivationTime = 0.5f;
    watchChannel_ = Transform::openWatchChannel();
}

PhysicsSystem::~PhysicsSystem() {
    clearAll();
    Transform::closeWatchChannel(watchChannel_);
}

btCollisionWorld& PhysicsSystem::bulletWorld() {
    return bt_->world;
}

btDiscreteDynamicsWorld& PhysicsSystem::dynamics() {
    return bt_->world;
}

// ---- settings ----------------------------------------------------------------------------

void PhysicsSystem::setGravity(const Vec3& g) {
    gravity_ = g;
    bt_->world.setGravity(bt::vec(g));
    for (auto& r : bodies_)
        applyBodySettings(*r);
}

void PhysicsSystem::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int x, int y) {
        layerMatrix_[x] = collide ? layerMatrix_[x] | (1u << y) : layerMatrix_[x] & ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsSystem::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMatrix_[a] >> b) & 1u;
}

// ---- the frame loop ----------------------------------------------------------------------

void PhysicsSystem::fixedStep(float dt) {
    syncTransforms(true);
    const int fixedBefore = bt_->broadphase.m_sets[1].m_leaves;
    bt_->world.stepSimulation(dt, 0, dt);
    settleStaticTree(fixedBefore);
    writeBackBodies();
    syncTransforms();
    world2D_->step(dt);
    findTriggerPairs();
    findContactPairs();
    deliverTriggerEvents();
    deliverCollisionEvents();
    world2D_->deliverEvents();
}

// Bullet's broadphase moves objects that stopped moving into its fixed tree and then
// re-inserts a hundredth of that tree's leaves per step until it has gone through all of
// them. After a load its tree, built one insertion at a time, is deep, and the round costs a
// large static world up to a millisecond a step for two seconds; after one resting object
// it would cost the same for nothing. A load's worth of new leaves (256 or more at once)
// gets the tree rebuilt from the top instead (45 ms for 50,000 leaves, once), and a few new
// leaves only a short round.
void PhysicsSystem::settleStaticTree(int fixedBefore) {
    btDbvtBroadphase& b = bt_->broadphase;
    const int entered = b.m_sets[1].m_leaves - fixedBefore;
    if (entered <= 0 || b.m_fixedleft != b.m_sets[1].m_leaves) return;
    if (entered >= 256) {
        b.m_sets[1].optimizeTopDown(2); // splits all the way down: the leaf-pairing pass is slow
        b.m_fixedleft = 0;
        return;
    }
    b.m_fixedleft = std::min(b.m_fixedleft, 4 * entered);
}

void PhysicsSystem::sceneUnloading(Scene& scene) {
    unloading_ = &scene;
    clearAll();
    world2D_->clear(&scene);
}

void PhysicsSystem::sceneLoaded(Scene&) {
    unloading_ = nullptr;
    world2D_->setUnloading(nullptr);
}

void PhysicsSystem::shutdown() {
    clearAll();
    world2D_->clear();
}

bool PhysicsSystem::tearingDown(const Component& c) const {
    return unloading_ && &c.gameObject().scene() == unloading_;
}

void PhysicsSystem::clearAll() {
    for (auto& [t, list] : watchedBy_)
        const_cast<Transform*>(t)->setWatched(watchChannel_, false);
    watchedBy_.clear();
    flagged_.clear();
    for (auto& p : proxies_) {
        if (p->inWorld) bt_->world.removeCollisionObject(&p->object);
        p->collider->proxy_ = nullptr;
    }
    for (auto& r : bodies_) {
        bt_->world.removeRigidBody(r->body.get());
        r->rb->record_ = nullptr;
    }
    proxies_.clear();
    bodies_.clear();
    movers_.clear();
    triggers_.clear();
    contacts_.clear();
    contactInfo_.clear();
}

// ---- colliders ---------------------------------------------------------------------------

void PhysicsSystem::addCollider(Collider& c) {
    if (tearingDown(c) || c.proxy_) return;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.collider = &c;
    p.object.setUserIndex(ProxyKind);
    p.object.setUserPointer(&p);
    p.trigger = c.isTrigger;
    c.proxy_ = &p;
    proxies_.push_back(std::move(owned));
    watch(p, true);
    flag(p);
    attach(p);
    p.scale = c.transform().lossyScale();
    p.pos = c.framePosition();
    p.rot = c.frameRotation();
    rebuildShape(p);
    structureChanged_ = moversDirty_ = true;
}

void PhysicsSystem::removeCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    auto it = std::find_if(proxies_.begin(), proxies_.end(), [&](auto& q) { return q.get() == p; });
    std::unique_ptr<ColliderProxy> owned = std::move(*it);
    proxies_.erase(it);
    c.proxy_ = nullptr;
    watch(*p, false);
    if (p->flagged) flagged_.erase(std::find(flagged_.begin(), flagged_.end(), p));
    if (p->inWorld) bt_->world.removeCollisionObject(&p->object);
    if (p->body) rebuildCompound(*p->body);
    triggers_.remove(c);
    contacts_.remove(c);
    structureChanged_ = moversDirty_ = true;
}

void PhysicsSystem::colliderDestroyed(Collider& c) {
    contacts_.takeExits(c);
    deliverExits(triggers_.takeExits(c));
}

void PhysicsSystem::refreshCollider(Collider& c) {
    if (ColliderProxy* p = c.proxy_) syncProxy(*p, false);
}

void PhysicsSystem::colliderFieldsChanged(Collider& c) {
    if (ColliderProxy* p = c.proxy_) flag(*p);
}

void PhysicsSystem::flag(ColliderProxy& p) {
    if (p.flagged) return;
    p.flagged = true;
    flagged_.push_back(&p);
}

void PhysicsSystem::watch(ColliderProxy& p, bool on) {
    Transform& t = p.collider->transform();
    auto& list = watchedBy_[&t];
    if (on) {
        list.push_back(&p);
        t.setWatched(watchChannel_, true);
        return;
    }
    list.erase(std::remove(list.begin(), list.end(), &p), list.end());
    if (!list.empty()) return;
    watchedBy_.erase(&t);
    t.setWatched(watchChannel_, false);
}

const std::vector<ColliderProxy*>& PhysicsSystem::movers() {
    if (moversDirty_) {
        movers_.clear();
        for (auto& p : proxies_)
            if (p->moves()) movers_.push_back(p.get());
        moversDirty_ = false;
    }
    return movers_;
}

void PhysicsSystem::attach(ColliderProxy& p) {
    Collider& c = *p.collider;
    p.parent = c.transform().parent();
    Rigidbody* rb = c.attachedRigidbody();
    BodyRecord* r = rb ? rb->record_ : nullptr;
    if (r != p.body) {
        if (p.body) p.body->partsDirty = true;
        if (r) r->partsDirty = true;
        p.body = r;
        structureChanged_ = moversDirty_ = true;
    }
    int flags = p.object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    p.object.setCollisionFlags(flags | (p.moves() ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                  : btCollisionObject::CF_STATIC_OBJECT));
    // As Bullet does for static bodies: a sleeping object is left out of the per-step
    // bounds update; we update its box when we move it.
    p.object.forceActivationState(p.moves() ? ACTIVE_TAG : ISLAND_SLEEPING);
}

void PhysicsSystem::reattachUnder(const Transform& root) {
    for (Collider* c : root.gameObject().getAllInChildren<Collider>(true))
        if (ColliderProxy* p = c->proxy()) attach(*p);
}

void PhysicsSystem::rebuildShape(ColliderProxy& p) {
    Collider& c = *p.collider;
    if (p.inWorld) bt_->world.removeCollisionObject(&p.object);
    p.inWorld = false;
    BuiltShape old = std::move(p.built); // a compound may still point at it until rebuilt
    p.built = c.buildShape(p.scale);
    p.key = c.shapeKey(p.scale);
    if (p.built.shape) {
        p.object.setCollisionShape(p.built.shape.get());
        p.object.setWorldTransform(proxyTransform(p));
        bt_->world.addCollisionObject(&p.object, btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
        p.inWorld = true;
    }
    if (p.body) rebuildCompound(*p.body);
}

void PhysicsSystem::placeProxy(ColliderProxy& p) {
    p.object.setWorldTransform(proxyTransform(p));
    if (p.inWorld) bt_->world.updateSingleAabb(&p.object);
    if (p.body) p.body->partsMoved = true;
}

void PhysicsSystem::syncProxy(ColliderProxy& p, bool full) {
    Collider& c = *p.collider;
    const Transform& t = c.transform();
    if (!full && !t.parent() && !p.parent && t.localPosition() == p.localPos &&
        t.localRotation() == p.localRot && t.localScale() == p.localScale && c.center == p.centre)
        return;
    p.localPos = t.localPosition();
    p.localRot = t.localRotation();
    p.localScale = t.localScale();
    p.centre = c.center;
    if (t.parent() != p.parent) attach(p);
    const Vec3 scale = t.lossyScale();
    const Quat objRot = t.rotation();
    const Vec3 pos = t.position() + objRot * (c.center * scale);
    const Quat rot = c.isController() ? math::Identity : objRot; // as frameRotation()
    if (full && c.isTrigger != p.trigger) {
        p.trigger = c.isTrigger;
        if (p.body) p.body->partsDirty = true;
        contacts_.remove(c);
    }
    const bool scaled = scale != p.scale;
    p.scale = scale;
    if ((full || scaled) && c.shapeKey(scale) != p.key) {
        p.pos = pos;
        p.rot = rot;
        rebuildShape(p);
        return;
    }
    if (pos == p.pos && rot == p.rot) return;
    p.pos = pos;
    p.rot = rot;
    placeProxy(p);
}

// Only the colliders whose transforms changed since the last sync; without a watch channel
// (all taken by other worlds), every collider.
void PhysicsSystem::syncMovedProxies() {
    if (watchChannel_ < 0) {
        for (auto& p : proxies_)
            syncProxy(*p, false);
        return;
    }
    Transform::drainChanged(watchChannel_, changed_);
    for (Transform* t : changed_)
        if (auto it = watchedBy_.find(t); it != watchedBy_.end())
            for (ColliderProxy* p : it->second)
                syncProxy(*p, false);
}

void PhysicsSystem::syncTransforms(bool full) {
    const uint64_t changes = Transform::changeCount();
    if (!full && !structureChanged_ && flagged_.empty() && changes == syncedChanges_) return;
    // Colliders and bodies added since the last sync are read whole: their fields are
    // usually set just after addComponent.
    for (auto& r : bodies_)
        syncBody(*r, full || structureChanged_);
    syncMovedProxies();
    if (full)
        for (ColliderProxy* p : movers())
            syncProxy(*p, true);
    for (ColliderProxy* p : flagged_) {
        p->flagged = false;
        syncProxy(*p, true);
    }
    flagged_.clear();
    for (auto& r : bodies_) {
        if (r->partsDirty)
            rebuildCompound(*r);
        else if (r->partsMoved)
            updateCompoundPoses(*r);
    }
    syncedChanges_ = changes;
    structureChanged_ = false;
}

} // namespace eng
