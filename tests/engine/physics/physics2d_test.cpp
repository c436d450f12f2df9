// The overlay's 2D bodies: falling, impulses, body-type switches and trigger overlaps in pixels.
#include "physics_fixture.hpp"

#include <gtest/gtest.h>

using namespace eng;
using physics_test::Recorder;
using physics_test::World;
using Events = std::vector<std::string>;

namespace {

// Positions and sizes are in pixels, with `at` as the box's centre; the object is placed at z = 0.
BoxCollider2D& box2d(World& w, const std::string& name, const Vec2& at, const Vec2& size,
                     bool trigger = false) {
    GameObject& g = w.object(name, Vec3(at, 0));
    auto* c = g.addComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return *c;
}

// Without this call a box has a collider but no body, as the ground and the triggers do.
Rigidbody2D& body2d(GameObject& g, BodyType2D type) {
    auto* rb = g.addComponent<Rigidbody2D>();
    rb->bodyType = type;
    return *rb;
}

} // namespace

TEST(Physics2D, ADynamicBodyFallsInPixelsAndLandsOnAStaticBox) {
    World w;
    box2d(w, "ground", {500, 100}, {1000, 20});
    GameObject& chain = box2d(w, "chain", {500, 600}, {40, 40}).gameObject();
    Rigidbody2D& rb = body2d(chain, BodyType2D::Dynamic);
    w.steps(25); // 0.5 s
    // Gravity is 981 pixels/s², so 0.5 s drops the box about 123 pixels to 477. The tolerance
    // leaves room for the error of stepwise integration, about 5 pixels.
    EXPECT_NEAR(chain.transform().position().y, 600 - 0.5f * 981 * 0.25f, 15.f);
    EXPECT_NEAR(rb.velocity().y, -981 * 0.5f, 15.f);
    w.steps(100);
    // The ground's centre at 100, plus half its height, plus half the chain's: 130.
    EXPECT_NEAR(chain.transform().position().y, 100 + 10 + 20, 2.f) << "resting on the ground";
}

TEST(Physics2D, KinematicUntilSwitchedThenAnImpulseAndTorqueThrowIt) {
    World w;
    GameObject& lock = box2d(w, "padlock", {300, 300}, {50, 50}).gameObject();
    Rigidbody2D& rb = body2d(lock, BodyType2D::Kinematic);
    w.steps(20);
    EXPECT_EQ(lock.transform().position(), Vec3(300, 300, 0)) << "kinematic: no gravity";
    rb.bodyType = BodyType2D::Dynamic;
    rb.mass = 500;
    // The new type and mass are field writes, so a step has to run before the impulse. It then
    // gives 200 / 500 = 0.4 pixels/s.
    w.steps();
    rb.AddForce({1 * 200, 2 * 200}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb.velocity().x, 200.f / 500, 1e-3f);
    rb.AddTorque(-1, ForceMode2D::Impulse);
    EXPECT_LT(rb.angularVelocity(), 0.f);
    w.steps(10);
    // 0.2 s at 0.4 pixels/s moves it by only about 0.08 pixels, so the test asks for a direction
    // and not a distance.
    EXPECT_GT(lock.transform().position().x, 300.f);
}

TEST(Physics2D, ACursorMovedByItsTransformEntersStaysAndExitsAStaticTrigger) {
    World w;
    Recorder& slot =
        *box2d(w, "slot", {400, 400}, {60, 60}, true).gameObject().addComponent<Recorder>();
    GameObject& cursor = w.object("cursor", {100, 100, 0});
    // The cursor has a collider but no body, so its moves come from the transform alone.
    cursor.addComponent<CircleCollider2D>()->radius = 10;
    Recorder& cur = *cursor.addComponent<Recorder>();
    w.steps();
    EXPECT_EQ(slot.take(), Events{});
    // The slot spans 370 to 430 on both axes; the circle of radius 10 now lies inside it.
    cursor.transform().setPosition({380, 390, 0});
    w.steps();
    // The step that reports Enter also reports the first Stay, in that order.
    EXPECT_EQ(slot.take(), (Events{"Enter2D:cursor", "Stay2D:cursor"}));
    EXPECT_EQ(cur.take(), (Events{"Enter2D:slot", "Stay2D:slot"}));
    w.steps();
    // take() emptied the list, so a repeated Enter would show up here.
    EXPECT_EQ(slot.take(), (Events{"Stay2D:cursor"}));
    cursor.transform().setPosition({100, 100, 0});
    w.steps();
    // The step of leaving reports Exit alone, with no last Stay.
    EXPECT_EQ(slot.take(), (Events{"Exit2D:cursor"}));
}

TEST(Physics2D, TriggersMeetBodiesOfEveryTypeAndDeactivationExits) {
    for (BodyType2D type : {BodyType2D::Dynamic, BodyType2D::Kinematic, BodyType2D::Static}) {
        World w;
        Recorder& lock =
            *box2d(w, "padlock", {400, 400}, {60, 60}, true).gameObject().addComponent<Recorder>();
        GameObject& stone = box2d(w, "stone", {400, 400}, {20, 20}).gameObject();
        // Without gravity the dynamic body stays over the trigger, so all three types can share
        // the same expectations.
        body2d(stone, type).gravityScale = 0;
        w.steps();
        EXPECT_EQ(lock.take(), (Events{"Enter2D:stone", "Stay2D:stone"})) << int(type);
        // Deactivation has to count as leaving, though the stone never moves.
        stone.SetActive(false);
        w.steps();
        EXPECT_EQ(lock.take(), (Events{"Exit2D:stone"})) << int(type);
    }
}

TEST(Physics2D, TwoDimensionalAnd3DEventsStaySeparate) {
    World w;
    Recorder& vol = w.volume("volume", {0, 0, 0}, {4, 4, 4});
    // The cursor lies at the centre of the 3D volume, so only the separation of the two kinds
    // keeps the recorder empty.
    GameObject& cursor = w.object("cursor", {0, 0, 0});
    cursor.addComponent<CircleCollider2D>();
    w.steps();
    EXPECT_EQ(vol.take(), Events{});
}
