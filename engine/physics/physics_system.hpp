#pragma once
// The physics service: owns the Bullet world of the 3D colliders and bodies and the 2D world
// of the overlays, steps both in the fixed steps of the frame loop and delivers their events.
//
// Each fixed step: colliders and bodies take their transforms (a written transform teleports
// a dynamic body), the 3D world steps, dynamic bodies write their poses back, the 2D world
// does the same, then the 3D events run: trigger exits, enters, stays (stay also on the step
// of the enter), collision enters; then the 2D trigger events in the same order.
//
// Trigger pairs: a trigger and any other collider where at least one of the two moves (has a
// rigid body or is a character controller). Static with static gives nothing. A collider that
// is disabled or whose object is deactivated ends its pairs: the exits come at the next step
// (to the side still active, and to the collider's own behaviours if they are still enabled);
// if it is destroyed first, they come at its destruction.
#include "engine/core/engine.hpp"
#include "engine/physics/pair_tracker.hpp"
#include "engine/physics/physics.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class btCollisionWorld;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace eng {

class Collider;
class Rigidbody;
class Physics2D;
struct ColliderProxy;
struct BodyRecord;

struct QueryFilter {
    int layerMask = Physics::AllLayers;
    QueryTriggers triggers = QueryTriggers::Ignore;
    bool accepts(const ColliderProxy& p) const;
};

class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // System hooks.
    void fixedStep(float dt) override;
    void sceneUnloading(Scene& scene) override;
    void sceneLoaded(Scene& scene) override;
    void shutdown() override;

    // Settings.
    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);
    /// Layer collision matrix (all pairs collide by default); symmetric.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Queries (Physics:: forwards here).
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& dir, float maxDistance,
                                      const QueryFilter& filter = {});
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& dir, float maxDistance,
                                       const QueryFilter& filter = {});
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius,
                                         const QueryFilter& filter = {});
    bool checkSphere(const Vec3& centre, float radius, const QueryFilter& filter = {});
    /// Brings the world up to the transforms. Cheap when no transform changed since the last
    /// sync; `full` also re-reads every collider's and body's fields.
    void syncTransforms(bool full = false);

    Physics2D& world2D() { return *world2D_; }
    size_t colliderCount() const { return proxies_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

    // Used by the components.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderDestroyed(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    /// Moves a collider's Bullet object to its transform now (the controller after a move).
    void refreshCollider(Collider& c);
    /// Reads a collider's fields whole at the next sync (Collider::fieldsChanged).
    void colliderFieldsChanged(Collider& c);
    btCollisionWorld& bulletWorld();

private:
    struct Bullet;
    btDiscreteDynamicsWorld& dynamics();
    void syncBody(BodyRecord& r, bool full);
    void syncProxy(ColliderProxy& p, bool full);
    void syncMovedProxies();
    const std::vector<ColliderProxy*>& movers();
    void flag(ColliderProxy& p);
    void watch(ColliderProxy& p, bool on);
    void applyBodySettings(BodyRecord& r);
    void configureBody(BodyRecord& r);
    void dropFaces(BodyRecord& r);
    void rebuildCompound(BodyRecord& r);
    void updateCompoundPoses(BodyRecord& r);
    void placeProxy(ColliderProxy& p);
    void rebuildShape(ColliderProxy& p);
    void attach(ColliderProxy& p);
    /// Attaches again the colliders whose body may have changed: those under `root` (a body
    /// added or removed there reaches no collider outside its own hierarchy).
    void reattachUnder(const Transform& root);
    void settleStaticTree(int fixedBefore);
    void writeBackBodies();
    void findTriggerPairs();
    void findContactPairs();
    void deliverTriggerEvents();
    void deliverCollisionEvents();
    void deliverExits(const std::vector<PairTracker<Collider>::Pair>& exits);
    void clearAll();
    bool tearingDown(const Component& c) const;

    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<Physics2D> world2D_;
    std::vector<std::unique_ptr<ColliderProxy>> proxies_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<ColliderProxy*> movers_; // proxies that move (rebuilt when attachment changes)
    // Static colliders are synced only when their transforms change: each collider's
    // transform is watched, and the proxies on it are found from the queue.
    int watchChannel_ = -1;
    std::unordered_map<const Transform*, std::vector<ColliderProxy*>> watchedBy_;
    std::vector<Transform*> changed_;     // scratch for the drained queue
    std::vector<ColliderProxy*> flagged_; // read whole at the next sync
    PairTracker<Collider> triggers_;
    PairTracker<Collider> contacts_;
    struct ContactInfo {
        Vec3 point{0}, normal{0}; // normal points from b to a
        Vec3 relativeVelocity{0}; // velocity of a relative to b
    };
    std::map<std::pair<uint64_t, uint64_t>, ContactInfo> contactInfo_;
    std::array<uint32_t, 32> layerMatrix_;
    Vec3 gravity_{0, -9.81f, 0};
    uint64_t syncedChanges_ = ~uint64_t(0);
    bool structureChanged_ = true;
    const Scene* unloading_ = nullptr; // the scene being torn down
    bool moversDirty_ = true;
};

} // namespace eng
