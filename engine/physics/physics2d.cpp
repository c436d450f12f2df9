/*
 * Keeps a Box2D world in step with the 2D components and reports trigger overlaps. Components
 * register when enabled; the world then holds a Body2D or Fixture2D record for them, and the
 * component points back to it. A step copies changed fields and transforms into Box2D, simulates,
 * writes dynamic poses back and records overlapping pairs, which deliverEvents later turns into
 * callbacks. Components work in pixels and degrees, Box2D in metres and radians, so values are
 * converted wherever they cross.
 */
#include "engine/physics/physics2d.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/events.hpp"
#include "engine/physics/hierarchy.hpp"
#include "engine/physics/physics_system.hpp"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <tuple>

namespace eng {

ENG_REGISTER(Rigidbody2D)
ENG_REGISTER(BoxCollider2D)
ENG_REGISTER(CircleCollider2D)

constexpr float Px = Physics2D::PixelsPerMetre;

namespace {
/// The fields of a body that the world copies into Box2D.
auto settingsOf(const Rigidbody2D& rb) {
    // syncBody compares this tuple to notice edits, so a field that applyBodySettings copies must
    // be listed here too, or changing it at run time has no effect.
    return std::tuple(rb.bodyType, rb.mass, rb.gravityScale, rb.linearDrag, rb.angularDrag,
                      rb.freezeRotation);
}
} // namespace

// Owned by bodies_ through a unique_ptr, so its address holds while the vector grows; the
// component and the fixtures keep raw pointers to it.
struct Body2D {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    Vec2 pos{0}; // px, as last synced
    float angle = 0;
    decltype(settingsOf(std::declval<Rigidbody2D>())) applied; // as last applied
};

// Once built, a fixture hangs on exactly one host: the shared body of a rigid body, or a static
// body of its own. Its address is stored in the Box2D fixture's user data, so the record must not
// move in memory.
struct Fixture2D {
    Collider2D* collider = nullptr;
    Body2D* body = nullptr; // the rigid body it belongs to
    b2Body* own = nullptr;  // its static body when it has none
    b2Fixture* fixture = nullptr;
    std::array<float, 4> key{};
    Vec2 centre{0}; // metres, in the host body's frame
    float angle = 0;
    bool trigger = false;
    Vec2 pos{0}; // px: the own body's pose as last synced
    float ownAngle = 0;
    b2Body* host() const { return body ? body->body : own; }
};

namespace {

PhysicsSystem* systemOf(const Component& c) {
    return c.engine().system<PhysicsSystem>();
}

struct Pose2D {
    Vec2 pos{0};     // px
    float angle = 0; // radians, counter-clockwise
};

// The angle is that of the turned x axis seen in the x-y plane, so it lies between -π and π. A
// quarter turn about z sends the axis to (0, 1) and gives π/2. Depth is dropped.
Pose2D poseOf(const Transform& t) {
    Vec3 p = t.position();
    Vec3 x = t.rotation() * math::Right;
    return {Vec2(p.x, p.y), std::atan2(x.y, x.x)};
}

b2Vec2 metres(const Vec2& px) {
    return {px.x / Px, px.y / Px};
}

Vec2 rotate(const Vec2& v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

b2BodyType b2Type(BodyType2D t) {
    switch (t) {
    case BodyType2D::Kinematic:
        return b2_kinematicBody;
    case BodyType2D::Static:
        return b2_staticBody;
    // Any value other than Kinematic or Static is treated as dynamic.
    default:
        return b2_dynamicBody;
    }
}

// Both rows must keep the order exit, enter, stay, because the struct is filled by position.
const physics_events::TriggerHandlers<Collider2D> kTriggerHandlers2D{
    "OnTriggerExit2D",           "OnTriggerEnter2D",           "OnTriggerStay2D",
    &Behaviour::OnTriggerExit2D, &Behaviour::OnTriggerEnter2D, &Behaviour::OnTriggerStay2D};

/// Where a collider's shape sits in its host body's frame: metres and radians.
struct Placement {
    Vec2 centre{0};
    float angle = 0;
};

Placement placementOf(const Collider2D& c, const Body2D* body) {
    const Vec2 scale(c.transform().lossyScale());
    // A static body of its own already has the collider's pose, so only the scaled offset remains.
    if (!body) return {c.offset * scale / Px, 0};
    const Pose2D pose = poseOf(c.transform());
    const Vec2 at = pose.pos + rotate(c.offset * scale, pose.angle);
    // Undoes the body's last synced pose, which is why bodies must be synced before fixtures. With
    // the body at (100, 0) turned 90° and the collider at (100, 50) turned the same, the
    // difference (0, 50) turns back to (50, 0) pixels, at angle 0.
    return {rotate(at - body->pos, -body->angle) / Px, pose.angle - body->angle};
}

// The placement is recomputed from transforms at every step; without a tolerance, rounding alone
// would cause rebuilds.
bool near(const Placement& a, const Vec2& centre, float angle) {
    return glm::length(a.centre - centre) < 1e-5f && std::abs(a.angle - angle) < 1e-5f;
}

} // namespace

// ---- components --------------------------------------------------------------------------

void Rigidbody2D::OnEnable() {
    if (auto* s = systemOf(*this)) s->world2D().addBody(*this);
}
void Rigidbody2D::OnDisable() {
    if (auto* s = systemOf(*this)) s->world2D().removeBody(*this);
}

// Reads zero while the component is not registered; the setters and forces below are then dropped.
Vec2 Rigidbody2D::velocity() const {
    if (!body_) return Vec2(0);
    b2Vec2 v = body_->body->GetLinearVelocity();
    return Vec2(v.x, v.y) * Px;
}
void Rigidbody2D::setVelocity(const Vec2& v) {
    if (body_) body_->body->SetLinearVelocity(metres(v));
}
float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->body->GetAngularVelocity() * math::Rad2Deg : 0.f;
}
void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (body_) body_->body->SetAngularVelocity(degreesPerSecond * math::Deg2Rad);
}

// Dividing by Px keeps the result in pixels: an impulse of 100 on a mass of 2 adds 50 pixels per
// second. A plain force acts over the coming step. The final true wakes a sleeping body.
void Rigidbody2D::AddForce(const Vec2& force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->body->ApplyLinearImpulseToCenter(metres(force), true);
    else
        body_->body->ApplyForceToCenter(metres(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    // Torque contains length squared, hence the double division by Px.
    const float t = torque / (Px * Px);
    if (mode == ForceMode2D::Impulse)
        body_->body->ApplyAngularImpulse(t, true);
    else
        body_->body->ApplyTorque(t, true);
}

void Collider2D::OnEnable() {
    if (auto* s = systemOf(*this)) s->world2D().addCollider(*this);
}
void Collider2D::OnDisable() {
    if (auto* s = systemOf(*this)) s->world2D().removeCollider(*this);
}
void Collider2D::OnDestroy() {
    if (auto* s = systemOf(*this)) s->world2D().colliderDestroyed(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return nearestEnabledInParents<Rigidbody2D>(transform());
}

// Falls back to the collider's own object, which deliver recognises as self and does not call
// twice.
GameObject& Collider2D::bodyObject() const {
    Rigidbody2D* rb = attachedRigidbody();
    return rb ? rb->gameObject() : gameObject();
}

// Absolute values make a mirrored scale give the same key, so flipping an object does not by
// itself change its shape.
std::array<float, 4> BoxCollider2D::shapeKey(const Vec2& scale) const {
    Vec2 s = glm::abs(size * scale);
    return {s.x, s.y, 0, 0};
}

std::unique_ptr<b2Shape> BoxCollider2D::makeShape(const Vec2& scale, const Vec2& centre,
                                                  float angle) const {
    auto box = std::make_unique<b2PolygonShape>();
    // Half the size in metres, held to at least a millimetre so that a zero size still yields a
    // valid polygon.
    Vec2 half = glm::max(glm::abs(size * scale) * (0.5f / Px), Vec2(1e-3f));
    box->SetAsBox(half.x, half.y, b2Vec2(centre.x, centre.y), angle);
    return box;
}

std::array<float, 4> CircleCollider2D::shapeKey(const Vec2& scale) const {
    // A circle cannot become an ellipse, so the larger axis wins: radius 10 under scale (2, -3)
    // gives 30 pixels.
    return {std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y)), 0, 0, 0};
}

std::unique_ptr<b2Shape> CircleCollider2D::makeShape(const Vec2& scale, const Vec2& centre,
                                                     float) const {
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_radius = std::max(shapeKey(scale)[0] / Px, 1e-3f);
    circle->m_p.Set(centre.x, centre.y);
    return circle;
}

// ---- world -------------------------------------------------------------------------------

Physics2D::Physics2D() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetGravity(metres(gravity_));
}

// Defined here, where b2World, Body2D and Fixture2D are complete types, as deleting them through
// unique_ptr requires.
Physics2D::~Physics2D() = default;

void Physics2D::setGravity(const Vec2& g) {
    gravity_ = g;
    world_->SetGravity(metres(g));
}

void Physics2D::clear(const Scene* unloading) {
    // Components of this scene are refused by addBody and addCollider from now on; passing null
    // lifts the ban.
    unloading_ = unloading;
    // The back pointers must be cleared before the records go, so that a later OnDisable finds
    // null and returns. Pairs are dropped without exit events.
    for (auto& f : fixtures_)
        f->collider->fixture_ = nullptr;
    for (auto& b : bodies_)
        b->rb->body_ = nullptr;
    fixtures_.clear();
    bodies_.clear();
    triggers_.clear();
    world_ = std::make_unique<b2World>(metres(gravity_));
}

void Physics2D::addBody(Rigidbody2D& rb) {
    if ((unloading_ && &rb.gameObject().scene() == unloading_) || rb.body_) return;
    auto owned = std::make_unique<Body2D>();
    Body2D& b = *owned;
    b.rb = &rb;
    Pose2D p = poseOf(rb.transform());
    b2BodyDef def;
    def.type = b2Type(rb.bodyType);
    def.position = metres(p.pos);
    def.angle = p.angle;
    b.body = world_->CreateBody(&def);
    b.pos = p.pos;
    b.angle = p.angle;
    // Must be set before attachAll, which reads it to move colliders from their previous host to
    // this body.
    rb.body_ = &b;
    bodies_.push_back(std::move(owned));
    applyBodySettings(b);
    attachAll();
}

void Physics2D::removeBody(Rigidbody2D& rb) {
    Body2D* b = rb.body_;
    if (!b) return;
    rb.body_ = nullptr;
    // DestroyBody frees the body's fixtures as well, so these pointers are cleared first;
    // otherwise rebuildFixture would destroy them a second time. Fixtures left without any host
    // are then picked up by attachAll.
    for (auto& f : fixtures_)
        if (f->body == b) {
            f->fixture = nullptr; // destroyed with the body
            f->body = nullptr;
        }
    world_->DestroyBody(b->body);
    bodies_.erase(
        std::find_if(bodies_.begin(), bodies_.end(), [&](auto& o) { return o.get() == b; }));
    attachAll();
}

void Physics2D::addCollider(Collider2D& c) {
    if ((unloading_ && &c.gameObject().scene() == unloading_) || c.fixture_) return;
    auto owned = std::make_unique<Fixture2D>();
    owned->collider = &c;
    c.fixture_ = owned.get();
    fixtures_.push_back(std::move(owned));
    rebuildFixture(*c.fixture_);
}

void Physics2D::removeCollider(Collider2D& c) {
    Fixture2D* f = c.fixture_;
    if (!f) return;
    c.fixture_ = nullptr;
    // Destroying its own body takes the fixture with it.
    if (f->own)
        world_->DestroyBody(f->own);
    else if (f->fixture && f->body)
        f->body->body->DestroyFixture(f->fixture);
    Body2D* body = f->body;
    fixtures_.erase(
        std::find_if(fixtures_.begin(), fixtures_.end(), [&](auto& o) { return o.get() == f; }));
    // Box2D recomputes mass from the remaining fixtures when one is destroyed, so the component's
    // mass has to be put back.
    if (body) applyBodySettings(*body);
    triggers_.remove(c);
}

void Physics2D::colliderDestroyed(Collider2D& c) {
    // These exits cannot wait for the next pass, which skips pairs with a dead collider. Only
    // queued exits are taken, so removeCollider must have run before.
    physics_events::deliverExits<Collider2D>(triggers_.takeExits(c), kTriggerHandlers2D);
}

void Physics2D::attachAll() {
    for (auto& f : fixtures_) {
        Rigidbody2D* rb = f->collider->attachedRigidbody();
        // Rebuilds when the host has changed, and also when there is neither a rigid body nor an
        // own static body, as after removeBody.
        if ((rb ? rb->body_ : nullptr) != f->body || (!rb && !f->own)) rebuildFixture(*f);
    }
}

void Physics2D::rebuildFixture(Fixture2D& f) {
    Collider2D& c = *f.collider;
    // Has to come first, while host() still names the body that holds the old fixture.
    if (f.fixture && f.host()) f.host()->DestroyFixture(f.fixture);
    f.fixture = nullptr;
    Rigidbody2D* rb = c.attachedRigidbody();
    Body2D* body = rb ? rb->body_ : nullptr;
    const Pose2D pose = poseOf(c.transform());
    const Vec2 scale(c.transform().lossyScale());
    if (body && f.own) {
        world_->DestroyBody(f.own);
        f.own = nullptr;
    }
    f.body = body;
    if (!body && !f.own) {
        b2BodyDef def;
        def.position = metres(pose.pos);
        def.angle = pose.angle;
        f.own = world_->CreateBody(&def);
    }
    f.pos = pose.pos;
    f.ownAngle = pose.angle;
    const Placement place = placementOf(c, body);
    f.centre = place.centre;
    f.angle = place.angle;
    f.key = c.shapeKey(scale);
    f.trigger = c.isTrigger;
    // CreateFixture clones the shape, so this copy may die at the end of the function.
    auto shape = c.makeShape(scale, f.centre, f.angle);
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = f.trigger;
    // Any positive density would do: applyBodySettings rescales the total to the component's mass,
    // and the fixtures share it by area.
    def.density = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&f);
    f.fixture = f.host()->CreateFixture(&def);
    if (body) applyBodySettings(*body);
}

void Physics2D::applyBodySettings(Body2D& b) {
    Rigidbody2D& rb = *b.rb;
    b2Body& body = *b.body;
    if (body.GetType() != b2Type(rb.bodyType)) body.SetType(b2Type(rb.bodyType));
    body.SetGravityScale(rb.gravityScale);
    body.SetLinearDamping(rb.linearDrag);
    body.SetAngularDamping(rb.angularDrag);
    body.SetFixedRotation(rb.freezeRotation);
    if (body.GetType() == b2_dynamicBody) {
        // Restores the mass and inertia the fixtures give, then scales both to the wanted mass. If
        // they give mass 4 and inertia 2, a mass of 6 gives inertia 3. The lower limit matters
        // because Box2D would turn a mass of zero or less into 1, and the check on md.mass avoids
        // dividing by zero.
        body.ResetMassData();
        b2MassData md;
        body.GetMassData(&md);
        const float m = std::max(rb.mass, 1e-6f);
        md.I = md.mass > 0 ? md.I * (m / md.mass) : 0;
        md.mass = m;
        body.SetMassData(&md);
    }
    b.applied = settingsOf(rb);
}

void Physics2D::syncBody(Body2D& b) {
    const Rigidbody2D& rb = *b.rb;
    if (settingsOf(rb) != b.applied) applyBodySettings(b);
    const Pose2D p = poseOf(rb.transform());
    // Exact comparison works because writeBack stores the pose as read back from the transform; a
    // difference therefore means that something else moved the object. The body is then teleported
    // and woken.
    if (p.pos == b.pos && p.angle == b.angle) return;
    b.pos = p.pos;
    b.angle = p.angle;
    b.body->SetTransform(metres(p.pos), p.angle);
    b.body->SetAwake(true);
}

void Physics2D::syncFixture(Fixture2D& f) {
    Collider2D& c = *f.collider;
    const Vec2 scale(c.transform().lossyScale());
    const Pose2D pose = poseOf(c.transform());
    // Catches a collider shifted relative to its body. When both move together the placement stays
    // the same and nothing is rebuilt.
    const bool moved = f.body && !near(placementOf(c, f.body), f.centre, f.angle);
    if (c.shapeKey(scale) != f.key || c.isTrigger != f.trigger || moved) {
        rebuildFixture(f);
        return;
    }
    if (f.own && (pose.pos != f.pos || pose.angle != f.ownAngle)) {
        f.pos = pose.pos;
        f.ownAngle = pose.angle;
        f.own->SetTransform(metres(pose.pos), pose.angle);
    }
}

void Physics2D::writeBack() {
    for (auto& b : bodies_) {
        b2Body& body = *b->body;
        if (body.GetType() != b2_dynamicBody || !body.IsAwake()) continue;
        Transform& t = b->rb->transform();
        const b2Vec2 p = body.GetPosition();
        // Box2D knows no depth, so the transform keeps its z.
        t.setPosition(Vec3(p.x * Px, p.y * Px, t.position().z));
        t.setRotation(math::angleAxis(body.GetAngle() * math::Rad2Deg, math::Forward));
        // Read back instead of copied from Box2D, whose angle grows without limit: 3π/2 returns as
        // -π/2. Storing the raw value would make syncBody see an edit at the next step.
        const Pose2D back = poseOf(t);
        b->pos = back.pos;
        b->angle = back.angle;
    }
}

// Bodies go before fixtures, since placements are measured against the synced body pose. Step's
// last two arguments are its velocity and position iterations. Pairs are only recorded here, so no
// handler runs while the lists are being walked.
void Physics2D::step(float dt) {
    for (auto& b : bodies_)
        syncBody(*b);
    for (size_t i = 0; i < fixtures_.size(); ++i)
        syncFixture(*fixtures_[i]);
    world_->Step(dt, 8, 3);
    writeBack();
    findTriggerPairs();
}

namespace {

struct Candidates : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        // True keeps the query going; false would end it at the first fixture.
        return true;
    }
};

} // namespace

// Box2D makes contacts only where at least one body is dynamic, so overlaps are queried directly,
// which also finds pairs of static and kinematic bodies. The stored bounds are enlarged, hence the
// exact test on each candidate. Two triggers find each other twice, but see() keeps one entry per
// pair.
void Physics2D::findTriggerPairs() {
    for (auto& f : fixtures_) {
        if (!f->trigger || !f->fixture) continue;
        Candidates cb;
        world_->QueryAABB(&cb, f->fixture->GetAABB(0));
        for (b2Fixture* other : cb.found) {
            auto* g = reinterpret_cast<Fixture2D*>(other->GetUserData().pointer);
            // Fixtures on the same body are parts of one object and do not trigger each other.
            if (!g || g == f.get() || other->GetBody() == f->fixture->GetBody()) continue;
            if (b2TestOverlap(f->fixture->GetShape(), 0, other->GetShape(), 0,
                              f->fixture->GetBody()->GetTransform(),
                              other->GetBody()->GetTransform()))
                triggers_.see(*f->collider, *g->collider);
        }
    }
}

// Closes the pass that step filled. Called again without a step between, it would find nothing
// seen and report the current pairs as exits.
void Physics2D::deliverEvents() {
    physics_events::deliverPass<Collider2D>(triggers_, kTriggerHandlers2D);
}

} // namespace eng
