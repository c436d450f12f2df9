#pragma once
// Rigid bodies: dynamic (simulated), kinematic (follows its transform, pushes dynamic
// bodies) or, without a Rigidbody, static. The body's colliders are those on its object and
// its descendants that have no nearer rigid body. Its centre of mass is the object's origin.
//
// Writing the transform of a dynamic body teleports it at the next sync (velocity kept).
// A sleeping body reads exactly zero velocity.
#include "engine/core/reflect.hpp"

namespace eng {

struct BodyRecord;

enum class ForceMode {
    Force,          // mass × distance / s², spread over the step
    Acceleration,   // distance / s², spread over the step, mass ignored
    Impulse,        // mass × distance / s, at once
    VelocityChange, // distance / s, at once, mass ignored
};

/// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Behaviour {
    ENG_COMPONENT(Rigidbody)
public:
    float mass = 1;
    float drag = 0;            // linear damping per second
    float angularDrag = 0.05f; // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    bool continuous = false; // swept collision detection for fast bodies
    int constraints = FreezeNone;

    static void Reflect(ClassBuilder<Rigidbody>& c) {
        c.field("mass", &Rigidbody::mass)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("useGravity", &Rigidbody::useGravity)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("continuous", &Rigidbody::continuous)
            .field("constraints", &Rigidbody::constraints);
    }

    void OnEnable() override;
    void OnDisable() override;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const; // radians per second, world axes
    void setAngularVelocity(const Vec3& w);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes along (body − centre), scaled by force × (1 − distance / radius): full strength
    /// next to the centre, none at the radius or beyond, and none at distance 0 (no
    /// direction). The push acts at the centre of mass.
    void AddExplosionForce(float force, const Vec3& centre, float radius,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    /// True while the physics world simulates or carries this body.
    bool registered() const { return record_ != nullptr; }

private:
    friend class PhysicsSystem;
    BodyRecord* record_ = nullptr;
    // Velocity set or changed before the body entered the world; applied when it does.
    Vec3 pendingVelocity_{0}, pendingAngular_{0};
};

} // namespace eng
