// Ray casts and sphere overlaps against the colliders' Bullet objects.
#include "engine/core/containers.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/proxies.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

namespace eng {

namespace {

// Infinite rays stop here: beyond it, float hit fractions lose millimetres.
constexpr float MaxRayLength = 10000.f;

// Bodies share the Bullet world with the colliders' own objects. proxyOf gives null for a body, so
// a collider on a rigid body is found through its proxy and not a second time through the
// compound.
const ColliderProxy* queryable(const btBroadphaseProxy* proxy, const QueryFilter& f) {
    const ColliderProxy* p = proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return p && p->inWorld && f.accepts(*p) ? p : nullptr;
}

// Takes the distance in world units, so callers turn Bullet's 0 to 1 hit fraction into a length
// first. The pointers in the hit are borrowed from the collider.
RaycastHit makeHit(const ColliderProxy& p, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.collider = p.collider;
    h.gameObject = &p.collider->gameObject();
    h.rigidbody = p.collider->attachedRigidbody();
    h.bodyObject = &p.collider->bodyObject();
    h.point = point;
    h.normal = math::normalize(normal);
    h.distance = distance;
    return h;
}

// The base class keeps the nearest hit and shortens the search to it. The filter is held by
// reference, so it must outlive the ray test.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    const QueryFilter& filter;
    ClosestRay(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {
        // Triangles facing away from the ray are skipped, so a ray starting behind a mesh surface
        // passes out through it.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Replaces Bullet's own group and mask test, so the QueryFilter alone decides which objects
    // are tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryable(proxy, filter) != nullptr;
    }
};

/// Keeps the nearest hit of each collider.
struct AllRays : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    btVector3 from, to;
    std::vector<std::pair<const ColliderProxy*, btCollisionWorld::LocalRayResult>> hits;
    std::vector<btVector3> normals;
    AllRays(const btVector3& f, const btVector3& t, const QueryFilter& q)
        : filter(q), from(f), to(t) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryable(proxy, filter) != nullptr;
    }
    // Bullet calls this for each hit, in no order of distance. One collider can report several,
    // for example on different triangles of a mesh.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const ColliderProxy* p = proxyOf(r.m_collisionObject);
        // Only the rotation is applied to a local normal, since a direction must not pick up the
        // object's position.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        for (size_t i = 0; i < hits.size(); ++i)
            if (hits[i].first == p) {
                // With hits at fractions 0.4 and then 0.25 on one collider, the second replaces
                // the first. The normal is replaced with it, as both arrays share the index.
                if (r.m_hitFraction < hits[i].second.m_hitFraction) {
                    hits[i].second = r;
                    normals[i] = n;
                }
                // The closest fraction is never lowered here, so the ray keeps its full length and
                // farther colliders are still reported.
                return m_closestHitFraction;
            }
        hits.emplace_back(p, r);
        normals.push_back(n);
        return m_closestHitFraction; // keep going: every hit counts
    }
};

/// Colliders meeting a probe object (touching counts).
struct Overlaps : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    // Tells the two sides of a contact apart, as the probe can be either one.
    const btCollisionObject& probe;
    bool stopAtFirst;
    std::vector<const ColliderProxy*> found;
    Overlaps(const QueryFilter& f, const btCollisionObject& p, bool first)
        : filter(f), probe(p), stopAtFirst(first) {}
    // Once stopAtFirst has its hit, every later candidate is refused, which spares the narrow
    // phase for the rest of the walk.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !(stopAtFirst && !found.empty()) && queryable(proxy, filter) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Contact points may have a small gap between the surfaces. A gap of 0.00005 still counts
        // as touching, one of 0.001 does not.
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObject* o = w0->getCollisionObject() == &probe ? w1->getCollisionObject()
                                                                        : w0->getCollisionObject();
        // A collider can touch the probe at several points but is listed once.
        if (const ColliderProxy* p = proxyOf(o)) addUnique(found, p);
        return 0;
    }
};

// The probe is never added to the world; contactTest only compares it with what is there. Results
// come in Bullet's order, so callers that return a list sort it.
std::vector<const ColliderProxy*> sphereProbe(btCollisionWorld& world, const Vec3& centre,
                                              float radius, const QueryFilter& filter,
                                              bool stopAtFirst) {
    // Callers let radius 0 through, which becomes a tiny sphere and so works as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(bt::pose(centre, math::Identity));
    Overlaps cb(filter, probe, stopAtFirst);
    world.contactTest(&probe, cb);
    return cb.found;
}

// Returns null without an engine or a physics system, and the static API then answers with an
// empty result. The error is logged once per process, so a query made each frame does not flood
// the log.
PhysicsSystem* runningSystem() {
    Engine* e = Engine::currentOrNull();
    PhysicsSystem* s = e ? e->system<PhysicsSystem>() : nullptr;
    static bool warned = false;
    if (!s && !warned) {
        warned = true;
        Log::error("Physics query without a PhysicsSystem in the running engine");
    }
    return s;
}

} // namespace

bool QueryFilter::accepts(const ColliderProxy& p) const {
    if (p.collider->isTrigger && triggers == QueryTriggers::Ignore) return false;
    const int layer = p.layer();
    // A layer outside 0 to 31 has no bit in the mask and passes; the range test also keeps the
    // shift defined. With mask 0x100, layer 8 passes and layer 7 does not.
    return layer < 0 || layer > 31 || ((uint32_t(layerMask) >> layer) & 1u);
}

std::optional<RaycastHit> PhysicsSystem::raycast(const Vec3& origin, const Vec3& dir,
                                                 float maxDistance, const QueryFilter& filter) {
    // With a unit direction, maxDistance and the returned distance are world units whatever the
    // length of dir.
    const Vec3 d = math::normalize(dir);
    const float length = std::min(maxDistance, MaxRayLength);
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (d == Vec3(0) || !(length > 0)) return std::nullopt;
    // Comes before the test so that the ray sees transforms written since the last step.
    syncTransforms();
    const btVector3 from = bt::vec(origin), to = bt::vec(origin + d * length);
    ClosestRay cb(from, to, filter);
    dynamics().rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // proxyOf cannot be null here, because needsCollision lets only collider proxies through. A
    // fraction of 0.25 on a ray of length 40 gives a distance of 10.
    return makeHit(*proxyOf(cb.m_collisionObject), bt::vec(cb.m_hitPointWorld),
                   bt::vec(cb.m_hitNormalWorld), cb.m_closestHitFraction * length);
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Vec3& origin, const Vec3& dir,
                                                  float maxDistance, const QueryFilter& filter) {
    std::vector<RaycastHit> out;
    const Vec3 d = math::normalize(dir);
    const float length = std::min(maxDistance, MaxRayLength);
    if (d == Vec3(0) || !(length > 0)) return out;
    syncTransforms();
    const btVector3 from = bt::vec(origin), to = bt::vec(origin + d * length);
    AllRays cb(from, to, filter);
    dynamics().rayTest(from, to, cb);
    for (size_t i = 0; i < cb.hits.size(); ++i) {
        const float f = cb.hits[i].second.m_hitFraction;
        // The callback stores fractions and normals but no points, so the point is rebuilt along
        // the ray.
        out.push_back(makeHit(*cb.hits[i].first, origin + d * (length * f), bt::vec(cb.normals[i]),
                              f * length));
    }
    // Bullet reports hits in the order of its broadphase. Equal distances fall back to the scene
    // order, which keeps the result repeatable.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->sceneOrder() < b.collider->sceneOrder();
    });
    return out;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& centre, float radius,
                                                    const QueryFilter& filter) {
    std::vector<Collider*> out;
    // Rejects negative and NaN radii but accepts 0.
    if (!(radius >= 0)) return out;
    syncTransforms();
    for (const ColliderProxy* p : sphereProbe(dynamics(), centre, radius, filter, false))
        out.push_back(p->collider);
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->sceneOrder() < b->sceneOrder(); });
    return out;
}

// Uses the same probe as overlapSphere but stops at the first collider and needs no sorting.
bool PhysicsSystem::checkSphere(const Vec3& centre, float radius, const QueryFilter& filter) {
    if (!(radius >= 0)) return false;
    syncTransforms();
    return !sphereProbe(dynamics(), centre, radius, filter, true).empty();
}

// ---- the static API ----------------------------------------------------------------------

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance,
                                           int layerMask, QueryTriggers triggers) {
    PhysicsSystem* s = runningSystem();
    // The braces build a temporary QueryFilter that lives until the end of this expression, long
    // enough for the callback's reference to it.
    return s ? s->raycast(origin, dir, maxDistance, {layerMask, triggers}) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance,
                                            int layerMask, QueryTriggers triggers) {
    PhysicsSystem* s = runningSystem();
    return s ? s->raycastAll(origin, dir, maxDistance, {layerMask, triggers})
             : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& start, const Vec3& end, int layerMask,
                                            QueryTriggers triggers) {
    // Raycast normalizes the difference itself, and its length becomes the limit: from (0,0,0) to
    // (3,0,4) the ray is 5 long. Equal end points give no hit.
    return Raycast(start, end - start, glm::length(end - start), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius, int layerMask,
                                              QueryTriggers triggers) {
    PhysicsSystem* s = runningSystem();
    return s ? s->overlapSphere(centre, radius, {layerMask, triggers}) : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const Vec3& centre, float radius, int layerMask, QueryTriggers triggers) {
    PhysicsSystem* s = runningSystem();
    return s && s->checkSphere(centre, radius, {layerMask, triggers});
}

// Runs the light sync, which does not read the fields of every collider and body again.
void Physics::SyncTransforms() {
    if (PhysicsSystem* s = runningSystem()) s->syncTransforms();
}

} // namespace eng
