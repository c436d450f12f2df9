/*
 * Finds how far along a step's motion a rigid body first enters another surface. firstHit takes
 * the pose the body has and the one it would reach, and casts each convex part between them
 * through sweep, which keeps the earliest result. EnteringHit decides, during Bullet's cast, which
 * objects and surfaces count. Nothing here moves the body.
 */
#include "engine/physics/continuous.hpp"

#include <algorithm>

namespace eng::continuous {

namespace {

// The bounds are taken at identity, so a part's rotation within its compound does not widen them.
// A box of 2 by 0.2 by 1 gives 0.1.
float halfOfSmallestSide(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    return 0.5f * std::min({size.x(), size.y(), size.z()});
}

/// The nearest surface the swept shape enters: hits that the body's own pair filter would
/// refuse (its own parts, triggers, layers that do not meet) and surfaces it only moves
/// along or away from are skipped.
struct EnteringHit : btCollisionWorld::ClosestConvexResultCallback {
    EnteringHit(const btRigidBody& body, btCollisionWorld& world, const btVector3& motion,
                float along)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), motion), body_(body),
          pairs_(*world.getPairCache()), motion_(motion), along_(along) {}

    // Replaces the base class's group and mask test with the broadphase's own filter. The body
    // must already be in the world, since the filter is given its broadphase handle.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == &body_ || !other->hasContactResponse()) return false;
        btOverlapFilterCallback* filter = pairs_.getOverlapFilterCallback();
        return !filter || filter->needBroadphaseCollision(
                              const_cast<btBroadphaseProxy*>(body_.getBroadphaseHandle()), proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit,
                             bool normalInWorld) override {
        const btVector3 normal =
            normalInWorld
                ? hit.m_hitNormalLocal
                : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
        // The dot product is negative when the motion goes into the surface, and its size is the
        // depth entered over the whole step. With along at 0.05, sinking 0.03 is skipped and
        // sinking 0.2 counts. Skipping leaves the closest fraction as it was, so a surface farther
        // on can still be found.
        if (normal.dot(motion_) >= -along_) return 1;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorld);
    }

private:
    const btRigidBody& body_;
    btOverlappingPairCache& pairs_;
    btVector3 motion_;
    float along_;
};

void sweep(btCollisionWorld& world, const btRigidBody& body, const btConvexShape& part,
           const btTransform& from, const btTransform& to, float along, Hit& first) {
    EnteringHit hit(body, world, to.getOrigin() - from.getOrigin(), along);
    world.convexSweepTest(&part, from, to, hit);
    if (hit.hasHit() && hit.m_closestHitFraction < first.fraction)
        first = {hit.m_closestHitFraction, hit.m_hitNormalWorld};
}

} // namespace

float thinnestHalfExtent(const btCollisionShape& shape) {
    if (!shape.isCompound()) return halfOfSmallestSide(shape);
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    float thinnest = BT_LARGE_FLOAT;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        thinnest = std::min(thinnest, halfOfSmallestSide(*compound.getChildShape(i)));
    // Without children the loop leaves BT_LARGE_FLOAT, which would pass for a very thick body.
    return compound.getNumChildShapes() ? thinnest : 0.f;
}

Hit firstHit(btCollisionWorld& world, const btRigidBody& body, const btTransform& to) {
    const btCollisionShape& shape = *body.getCollisionShape();
    const btTransform& from = body.getWorldTransform();
    const float along = 0.5f * thinnestHalfExtent(shape);
    Hit first;
    if (shape.isConvex())
        sweep(world, body, static_cast<const btConvexShape&>(shape), from, to, along, first);
    if (!shape.isCompound()) return first;
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* part = compound.getChildShape(i);
        if (!part->isConvex()) continue;
        // Composing both poses with the child's transform gives the part its own path, including
        // the swing that turning the body adds.
        const btTransform& local = compound.getChildTransform(i);
        sweep(world, body, *static_cast<const btConvexShape*>(part), from * local, to * local,
              along, first);
    }
    return first;
}

} // namespace eng::continuous
