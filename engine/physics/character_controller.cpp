/*
 * Moves an upright capsule through the Bullet world by sweeps alone. Move() pushes it out of
 * overlaps, then casts up, sideways through slide() and down through fall(), handing one position
 * and one set of flags along, and writes the transform only at the end. Both Bullet callbacks use
 * blocks() to choose obstacles. The grounded_ left by one move decides whether the next gets a
 * step lift.
 */
#include "engine/physics/character_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/proxies.hpp"
#include "engine/physics/tessellation.hpp"

#include <cmath>
#include <optional>

namespace eng {

ENG_REGISTER(CharacterController)

namespace {

struct SweepHit {
    float distance = 0;
    Vec3 normal{0};
};

/// What the controller's capsule may run into.
bool blocks(const PhysicsSystem& sys, const ColliderProxy& self, const btCollisionObject* obj) {
    const ColliderProxy* o = proxyOf(obj);
    if (!o || o == &self || !o->inWorld || o->trigger) return false;
    if (&o->collider->gameObject() == &self.collider->gameObject()) return false;
    return sys.layersCollide(self.layer(), o->layer());
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsSystem& sys;
    const ColliderProxy& self;
    btVector3 dir;
    SweepCallback(const PhysicsSystem& s, const ColliderProxy& p, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), sys(s), self(p), dir(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(sys, self, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // The normal must be in world space before it is compared with dir. Returning the
        // unchanged fraction below drops this contact and leaves the closest hit so far in place.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Touching contacts we move away from or along do not stop the capsule.
        if (n.dot(dir) >= -1e-6f * dir.length()) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

/// Deepest penetration of the capsule into what blocks it.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsSystem& sys;
    const ColliderProxy& self;
    const btCollisionObject& probe;
    float depth = 0;
    Vec3 push{0};
    PenetrationCallback(const PhysicsSystem& s, const ColliderProxy& p, const btCollisionObject& o)
        : sys(s), self(p), probe(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(sys, self, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet gives an overlap as a negative distance: -0.05 is a depth of 0.05. Only a deeper
        // point replaces push.
        if (-cp.getDistance() <= depth) return 0;
        depth = -cp.getDistance();
        Vec3 n = bt::vec(cp.m_normalWorldOnB); // points from B towards A
        // The probe can be either object of the pair; the flip makes push point away from the
        // obstacle.
        push = w0->getCollisionObject() == &probe ? n : -n;
        return 0;
    }
};

} // namespace

/// Sweeps and overlap tests of this controller's capsule.
class CharacterController::Sweeper {
public:
    // Needs a proxy whose shape is built, which Move() checks. The cast relies on buildShape()
    // making a btCapsuleShape.
    Sweeper(PhysicsSystem& sys, ColliderProxy& self)
        : sys_(sys), self_(self), shape_(static_cast<btConvexShape*>(self.built.shape.get())) {}

    // No value means a free path or a delta too short to sweep. Bullet's fraction of the path
    // becomes a distance: 0.25 of a sweep of 2 gives 0.5.
    std::optional<SweepHit> cast(const Vec3& from, const Vec3& delta) const {
        const float len = glm::length(delta);
        if (len < 1e-7f) return std::nullopt;
        const btVector3 a = bt::vec(from), b = bt::vec(from + delta);
        SweepCallback cb(sys_, self_, a, b);
        sys_.bulletWorld().convexSweepTest(shape_, btTransform(btQuaternion::getIdentity(), a),
                                           btTransform(btQuaternion::getIdentity(), b), cb);
        if (!cb.hasHit()) return std::nullopt;
        return SweepHit{cb.m_closestHitFraction * len,
                        math::normalize(bt::vec(cb.m_hitNormalWorld))};
    }

    /// Pushes the capsule out of what it starts inside (after a teleport into geometry).
    Vec3 depenetrate(Vec3 pos) const {
        btCollisionObject probe;
        probe.setCollisionShape(shape_);
        // Each round undoes only the deepest overlap, as that may clear others or cause new ones.
        // The extra 1e-4 ends just clear of the surface: a depth of 0.2 moves 0.2001.
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(pos)));
            PenetrationCallback cb(sys_, self_, probe);
            sys_.bulletWorld().contactTest(&probe, cb);
            if (cb.depth < 1e-4f) break;
            pos += cb.push * (cb.depth + 1e-4f);
        }
        return pos;
    }

private:
    PhysicsSystem& sys_;
    ColliderProxy& self_;
    btConvexShape* shape_;
};

bool CharacterController::walkable(const Vec3& n) const {
    // The default 45 degrees needs n.y of about 0.707. The tolerance keeps a slope exactly at the
    // limit walkable despite rounding.
    return n.y >= std::cos(slopeLimit * math::Deg2Rad) - 1e-4f;
}

int CharacterController::Move(const Vec3& motion) {
    PhysicsSystem* sys = engine().system<PhysicsSystem>();
    if (!sys || !proxy() || !proxy()->built.shape) {
        Log::warning(str("CharacterController.Move on '", name(),
                         "' while the controller is disabled or inactive"));
        return CollidedNone;
    }
    if (glm::length(motion) < minMoveDistance) {
        flags_ = CollidedNone;
        grounded_ = false;
        velocity_ = Vec3(0);
        return flags_;
    }
    sys->refreshCollider(*this);
    Sweeper sw(*sys, *proxy());
    const Vec3 start = framePosition();
    Vec3 pos = sw.depenetrate(start);
    int flags = CollidedNone;
    const Vec3 sideways(motion.x, 0, motion.z);
    const float lift = grounded_ && glm::length(sideways) > 1e-6f ? std::max(stepOffset, 0.f) : 0;
    float rose = 0;
    // With the default sizes and a surface 0.2 above, a lift of 0.3 is cut to 0.2 - 0.08 = 0.12,
    // and the fall then undoes 0.12 rather than 0.3.
    if (float up = lift + std::max(motion.y, 0.f); up > 0) {
        auto hit = sw.cast(pos, math::Up * up);
        rose = hit ? std::max(hit->distance - skinWidth, 0.f) : up;
        if (hit) flags |= CollidedAbove;
        pos.y += rose;
    }
    pos = slide(sw, pos, sideways, true, flags);
    // A grounded walk follows the ground down as far as it stepped up (down slopes, stairs).
    pos = fall(sw, pos, std::min(rose, lift) + std::max(-motion.y, 0.f), lift, flags);

    const Transform& t = transform();
    // pos is the capsule's centre; this inverts framePosition() to get the object's origin.
    transform().setPosition(pos - t.rotation() * (center * t.lossyScale()));
    sys->refreshCollider(*this);
    const float dt = engine().clock().deltaTime;
    // Includes any push out of an overlap, as start was taken before it. A zero frame time gives
    // zero velocity.
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0);
    flags_ = flags;
    grounded_ = (flags & CollidedBelow) != 0;
    return flags;
}

Vec3 CharacterController::slide(const Sweeper& sw, Vec3 pos, const Vec3& motion, bool sideways,
                                int& flags) const {
    Vec3 remaining = motion;
    Vec3 firstNormal(0);
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
        auto hit = sw.cast(pos, remaining);
        if (!hit) return pos + remaining;
        const float len = glm::length(remaining);
        const Vec3 dir = remaining / len;
        const float travel = std::max(hit->distance - skinWidth, 0.f);
        pos += dir * travel;
        remaining = dir * (len - travel);
        Vec3 n = hit->normal;
        // A walkable slope keeps its full normal, so the rest of the motion tilts up along it. It
        // sets no flag here; fall() reports the ground.
        if (sideways && !walkable(n)) {
            flags |= n.y < -0.1f ? CollidedAbove : CollidedSides;
            // Too steep to climb: only its horizontal part pushes back.
            Vec3 flat(n.x, 0, n.z);
            if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
        } else if (!sideways) {
            flags |= CollidedBelow;
        }
        remaining -= n * glm::dot(remaining, n);
        if (i > 0) {
            // The second plane: follow the crease between the two.
            Vec3 crease = glm::cross(firstNormal, n);
            if (glm::length(crease) > 1e-4f) {
                crease = glm::normalize(crease);
                remaining = crease * glm::dot(remaining, crease);
            }
        }
        firstNormal = n;
        // Stops once the rest has turned square to or against the wanted motion, which would send
        // the capsule backwards in corners.
        if (glm::dot(remaining, motion) <= 0) break;
    }
    return pos;
}

// Without ground the capsule drops the full distance; snap only lengthens the search, for walkable
// ground. With distance 0.3, snap 0.3 and skin 0.08 the cast is 0.68 long: a hit at 0.5 is past
// 0.38, so it counts only if walkable, and the capsule travels 0.42.
Vec3 CharacterController::fall(const Sweeper& sw, Vec3 pos, float distance, float snap,
                               int& flags) const {
    // The extra skin finds the ground the capsule already stands on.
    auto hit = sw.cast(pos, -math::Up * (distance + snap + skinWidth));
    const bool reached = hit && (hit->distance <= distance + skinWidth || walkable(hit->normal));
    if (!reached) return pos - math::Up * distance;
    const float travel = std::max(hit->distance - skinWidth, 0.f);
    pos.y -= travel;
    flags |= CollidedBelow;
    if (!walkable(hit->normal) && distance > travel) {
        // Steep ground: the rest of the fall slides down along it.
        Vec3 rest = -math::Up * (distance - travel);
        pos = slide(sw, pos, rest - hit->normal * glm::dot(rest, hit->normal), false, flags);
    }
    return pos;
}

// Holds the radius and half the straight segment, which buildShape() doubles for Bullet. Height 2
// and radius 0.5 at scale 1 give {0.5, 0.5}. A height below the diameter leaves no segment, so the
// capsule becomes a sphere.
ShapeKey CharacterController::shapeKey(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const float r = std::abs(radius) * std::max(s.x, s.z);
    return {r, std::max(std::abs(height) * s.y * 0.5f - r, 0.f)};
}

BuiltShape CharacterController::buildShape(const Vec3& scale) const {
    ShapeKey k = shapeKey(scale);
    BuiltShape b;
    b.shape = std::make_unique<btCapsuleShape>(std::max(k[0], 1e-4f), 2 * k[1]);
    return b;
}

void CharacterController::appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                                          std::vector<int>& tris) const {
    ShapeKey k = shapeKey(scale);
    tess::appendCapsule(k[0], k[1], 1, verts, tris);
}

} // namespace eng
