// Rigid bodies: gravity, forces, sleeping, constraints, teleports and kinematic bodies.
#include "physics_fixture.hpp"

#include <gtest/gtest.h>

using namespace eng;
using physics_test::World;

namespace {

// A ball of radius 0.5 rests on World::floor with its centre at y = 0.5. Mass is set before the
// caller's first step.
Rigidbody& ball(World& w, const std::string& name, const Vec3& at, float mass = 1) {
    auto* rb = w.sphere(name, at, 0.5f).gameObject().addComponent<Rigidbody>();
    rb->mass = mass;
    return *rb;
}

Vec3 posOf(const Rigidbody& rb) {
    return rb.transform().position();
}

} // namespace

TEST(PhysicsBodies, FallUnderGravityAndSettleAsleepWithExactlyZeroVelocity) {
    World w;
    w.floor();
    Rigidbody& rb = ball(w, "ball", {0, 20, 0});
    w.steps(25); // 0.5 s of free fall
    // The drop is 0.5 × 9.81 × 0.5² ≈ 1.23 m, so y is near 18.77. Summing over steps of 0.02 s can
    // differ from the formula by about 9.81 × 0.02 × 0.5 / 2 ≈ 0.05 m, which the tolerance covers.
    EXPECT_NEAR(posOf(rb).y, 20 - 0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.5f, 0.1f);
    // Another 8 s: the fall of 19.5 m takes about 2 s in all, and the rest is time to settle and
    // fall asleep.
    w.steps(400);
    EXPECT_NEAR(posOf(rb).y, 0.5f, 0.02f);
    EXPECT_TRUE(rb.IsSleeping());
    // Compared exactly, not within a tolerance: a sleeping body must report no leftover jitter.
    EXPECT_EQ(rb.velocity(), Vec3(0));
    EXPECT_EQ(rb.angularVelocity(), Vec3(0));
}

TEST(PhysicsBodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        Vec3 force;
        float expectedVx;
    } cases[] = {
        {ForceMode::Impulse, {2, 0, 0}, 1.f},        // 2 N·s on 2 kg
        {ForceMode::VelocityChange, {2, 0, 0}, 2.f}, // mass ignored
        {ForceMode::Force, {100, 0, 0}, 1.f},        // 100 N × 0.02 s on 2 kg
        {ForceMode::Acceleration, {50, 0, 0}, 1.f},  // 50 m/s² × 0.02 s
    };
    for (const Case& c : cases) {
        // A new world for each case, so no velocity carries over from the mode before.
        World w;
        Rigidbody& rb = ball(w, "ball", {0, 0, 0}, 2);
        rb.useGravity = false;
        w.steps();
        rb.AddForce(c.force, c.mode);
        w.steps();
        EXPECT_NEAR(rb.velocity().x, c.expectedVx, 1e-3f) << int(c.mode);
        // No force is added before this step. A force that was kept would act again, and the Force
        // case would then read 2 instead of 1.
        w.steps();
        EXPECT_NEAR(rb.velocity().x, c.expectedVx, 1e-3f) << "forces last one step";
    }
}

TEST(PhysicsBodies, ExplosionPushesAwayFadingToNothingAtTheRadius) {
    World w;
    Rigidbody& near = ball(w, "near", {2, 0, 0});
    Rigidbody& far = ball(w, "far", {0, 0, 12});
    Rigidbody& centre = ball(w, "centre", {0, 0, -20});
    for (Rigidbody* rb : {&near, &far, &centre})
        rb->useGravity = false;
    w.steps();
    // The ball is 2 m from the centre of an 8 m radius, so it gets 10 × (1 − 2/8) = 7.5, which is
    // 7.5 m/s on 1 kg. The velocities are read with no step in between, so an impulse has to show
    // at once.
    near.AddExplosionForce(10, {0, 0, 0}, 8, ForceMode::Impulse);
    far.AddExplosionForce(10, {0, 0, 0}, 8, ForceMode::Impulse);
    // The explosion sits exactly on this body, so the offset has zero length and can't be
    // normalised; the velocity must stay zero rather than become NaN.
    centre.AddExplosionForce(10, {0, 0, -20}, 8, ForceMode::Impulse);
    EXPECT_NEAR(near.velocity().x, 10 * (1 - 2.f / 8), 1e-3f);
    EXPECT_EQ(far.velocity(), Vec3(0));
    EXPECT_EQ(centre.velocity(), Vec3(0)) << "no direction at the centre";
}

TEST(PhysicsBodies, FrozenPositionsHoldAgainstGravityAndFollowAMovingParent) {
    World w;
    GameObject& hand = w.object("hand", {0, 5, 0});
    Rigidbody& held = ball(w, "held", {0, 5, 1});
    // Parenting has to keep the ball's world place, one metre in front of the hand: with the hand
    // at (3, 6, 0) it is expected at (3, 6, 1).
    held.transform().setParent(&hand.transform());
    held.constraints = FreezePosition;
    w.steps(20);
    EXPECT_NEAR(posOf(held).y, 5.f, 1e-4f);
    hand.transform().setPosition({3, 6, 0});
    w.steps();
    EXPECT_NEAR(glm::distance(posOf(held), Vec3(3, 6, 1)), 0.f, 1e-4f);

    held.constraints = FreezeNone; // let go
    // 0.2 s of free fall is about 0.2 m, which takes y from 6 to about 5.8, under the 5.9 limit.
    w.steps(10);
    EXPECT_LT(posOf(held).y, 5.9f);
}

TEST(PhysicsBodies, WritingTheTransformTeleportsADynamicBody) {
    World w;
    w.floor();
    w.box("wall", {0, 1, 5}, {20, 2, 1});
    Rigidbody& rb = ball(w, "ball", {0, 0.5f, 0});
    w.steps(5);
    // The wall fills z from 4.5 to 5.5. A move simulated from z = 0 would be stopped there, so
    // ending at 10 shows that the write places the body directly.
    rb.transform().setPosition({0, 0.5f, 10}); // behind the wall: no sweep through it
    w.steps(5);
    EXPECT_NEAR(posOf(rb).z, 10.f, 1e-3f);
    rb.setVelocity({0, 0, 1});
    // One step at 1 m/s adds only 0.02 m, enough to show that the body still simulates from its
    // new place.
    w.steps();
    EXPECT_GT(posOf(rb).z, 10.f);
}

TEST(PhysicsBodies, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    World w;
    w.floor();
    GameObject& door = w.box("door", {0, 1, -3}, {4, 2, 0.5f}).gameObject();
    auto* kin = door.addComponent<Rigidbody>();
    kin->isKinematic = true;
    Rigidbody& crate = ball(w, "crate", {0, 0.5f, 0});
    w.steps(10);
    EXPECT_NEAR(door.transform().position().y, 1.f, 1e-5f) << "kinematic: no gravity";
    for (int i = 1; i <= 50; ++i) {
        // The door advances 0.1 m a step, or 5 m/s, and ends at z = 2 with its front face at 2.25.
        // It meets the ball, whose near side is at z = −0.5, at about the 23rd step.
        door.transform().setPosition({0, 1, -3 + 0.1f * i});
        w.steps();
    }
    EXPECT_GT(posOf(crate).z, 2.f) << "pushed ahead of the door";
}

TEST(PhysicsBodies, RuntimeSettingsTakeEffectAtTheNextStep) {
    World w;
    Rigidbody& rb = ball(w, "ball", {0, 10, 0}, 1);
    rb.useGravity = false;
    w.steps(5);
    EXPECT_NEAR(posOf(rb).y, 10.f, 1e-5f);
    rb.mass = 500;
    rb.useGravity = true;
    // The new mass and gravity are plain field writes, picked up by this step. The impulse after
    // it then gives 500 / 500 = 1 m/s; with the old mass of 1 it would give 500.
    w.steps();
    rb.AddForce({500, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 1.f, 1e-3f);
    EXPECT_LT(rb.velocity().y, 0.f);
    rb.isKinematic = true;
    // One step lets the kinematic switch take hold before the reference height is read.
    w.steps();
    const float y = posOf(rb).y;
    w.steps(5);
    EXPECT_NEAR(posOf(rb).y, y, 1e-5f) << "kinematic now";
}

TEST(PhysicsBodies, VelocitySetBeforeTheBodyIsLiveIsKept) {
    World w;
    GameObject& g = w.object("ball", {0, 0, 0});
    // The object is inactive while its components are added and the velocity is set, so the
    // velocity has to survive until activation.
    g.SetActive(false);
    g.addComponent<SphereCollider>();
    auto* rb = g.addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({0, 0, 3});
    g.SetActive(true);
    // 50 steps are 1 s, so 3 m/s gives z = 3.
    w.steps(50);
    EXPECT_NEAR(g.transform().position().z, 3.f, 0.01f);
}
