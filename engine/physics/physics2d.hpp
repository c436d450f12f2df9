#pragma once
// 2D bodies for the screen-space overlays (Box2D). Positions, sizes, velocities and forces are
// in overlay pixels, read from and written to the object's transform (x, y; rotation about
// z); inside, 100 px are one Box2D metre. Gravity defaults to 981 px/s² downwards (-y).
//
// A 2D collider belongs to the nearest enabled Rigidbody2D on its object or an ancestor, or is
// static (it still follows its transform). Triggers overlap-test every other 2D collider each
// step, whatever the body types, so cursors moved by their transforms enter static triggers;
// colliders of one body never pair. Events go to both objects and their bodies' objects:
// exits, enters, stays (stay also on the enter step), after the 3D events of the step.
#include "engine/core/reflect.hpp"
#include "engine/physics/pair_tracker.hpp"

#include <array>
#include <memory>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class Collider2D;
class Rigidbody2D;
struct Body2D;
struct Fixture2D;

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Behaviour {
    ENG_COMPONENT(Rigidbody2D)
public:
    BodyType2D bodyType = BodyType2D::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    static void Reflect(ClassBuilder<Rigidbody2D>& c) {
        c.field("bodyType", &Rigidbody2D::bodyType)
            .field("mass", &Rigidbody2D::mass)
            .field("gravityScale", &Rigidbody2D::gravityScale)
            .field("linearDrag", &Rigidbody2D::linearDrag)
            .field("angularDrag", &Rigidbody2D::angularDrag)
            .field("freezeRotation", &Rigidbody2D::freezeRotation);
    }

    void OnEnable() override;
    void OnDisable() override;

    Vec2 velocity() const; // px/s
    void setVelocity(const Vec2& v);
    float angularVelocity() const; // degrees/s, counter-clockwise
    void setAngularVelocity(float degreesPerSecond);
    /// Force in kg·px/s² (spread over the step) or impulse in kg·px/s (at once).
    void AddForce(const Vec2& force, ForceMode2D mode = ForceMode2D::Force);
    /// Torque in kg·px²/s² or angular impulse in kg·px²/s, counter-clockwise.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    bool registered() const { return body_ != nullptr; }

private:
    friend class Physics2D;
    Body2D* body_ = nullptr;
};

class Collider2D : public Behaviour {
    ENG_COMPONENT(Collider2D)
public:
    bool isTrigger = false;
    Vec2 offset{0}; // px, in the object's frame

    static void Reflect(ClassBuilder<Collider2D>& c) {
        c.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Rigidbody2D* attachedRigidbody() const;
    GameObject& bodyObject() const;
    bool registered() const { return fixture_ != nullptr; }

    /// Shape parameters after scaling, in px (a change rebuilds the fixture).
    virtual std::array<float, 4> shapeKey(const Vec2& scale) const = 0;
    /// The Box2D shape in metres, placed at `centre` (metres, body frame) turned by `angle`.
    virtual std::unique_ptr<b2Shape> makeShape(const Vec2& scale, const Vec2& centre,
                                               float angle) const = 0;

private:
    friend class Physics2D;
    Fixture2D* fixture_ = nullptr;
};

class BoxCollider2D : public Collider2D {
    ENG_COMPONENT(BoxCollider2D)
public:
    Vec2 size{100, 100}; // px

    static void Reflect(ClassBuilder<BoxCollider2D>& c) {
        c.base<Collider2D>().field("size", &BoxCollider2D::size);
    }
    std::array<float, 4> shapeKey(const Vec2& scale) const override;
    std::unique_ptr<b2Shape> makeShape(const Vec2& scale, const Vec2& centre,
                                       float angle) const override;
};

class CircleCollider2D : public Collider2D {
    ENG_COMPONENT(CircleCollider2D)
public:
    float radius = 50; // px

    static void Reflect(ClassBuilder<CircleCollider2D>& c) {
        c.base<Collider2D>().field("radius", &CircleCollider2D::radius);
    }
    std::array<float, 4> shapeKey(const Vec2& scale) const override;
    std::unique_ptr<b2Shape> makeShape(const Vec2& scale, const Vec2& centre,
                                       float angle) const override;
};

/// The 2D world, owned and stepped by the PhysicsSystem.
class Physics2D {
public:
    static constexpr float PixelsPerMetre = 100.f;

    Physics2D();
    ~Physics2D();

    Vec2 gravity() const { return gravity_; }
    void setGravity(const Vec2& pxPerSecond2);

    /// Syncs transforms, simulates dt, writes dynamic bodies back, finds trigger overlaps.
    void step(float dt);
    void deliverEvents();
    /// Drops everything without events. Until `setUnloading(nullptr)`, colliders of
    /// `unloading` that leave the world are dropped silently (its teardown).
    void clear(const Scene* unloading = nullptr);
    void setUnloading(const Scene* s) { unloading_ = s; }
    size_t colliderCount() const { return fixtures_.size(); }

    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void colliderDestroyed(Collider2D& c);
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);

private:
    void syncBody(Body2D& b);
    void applyBodySettings(Body2D& b);
    void syncFixture(Fixture2D& f);
    void rebuildFixture(Fixture2D& f);
    void attachAll();
    void writeBack();
    void findTriggerPairs();

    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<Body2D>> bodies_;
    std::vector<std::unique_ptr<Fixture2D>> fixtures_;
    PairTracker<Collider2D> triggers_;
    Vec2 gravity_{0, -981.f};
    const Scene* unloading_ = nullptr;
};

} // namespace eng
