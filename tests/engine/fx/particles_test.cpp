/*
 * Runs particle systems in an engine world and checks how many particles live, where they are and
 * whether emission goes on. A test adds a configured system to an object, then advances the world
 * by frames of 0.1 s game time, from which the expected counts follow. Systems start on activation
 * by default, so settings go into the callback given to add().
 */
#include "fx_fixture.hpp"

#include <gtest/gtest.h>

namespace {

eng::ParticleSystem& emitter(fxtest::World& w, eng::GameObject& g, float rate, float lifetime) {
    return w.add<eng::ParticleSystem>(g, [&](eng::ParticleSystem& p) {
        p.emissionRate = rate;
        p.startLifetime = lifetime;
        p.startSpeed = 2;
        // With no spread the particles fly along z, so position follows from speed and age.
        p.coneAngle = 0;
    });
}

} // namespace

TEST(Particles, EmitAtTheirRateAndMoveOnGameTime) {
    fxtest::World w;
    auto& p = emitter(w, w.object("rain"), 10, 5);
    EXPECT_TRUE(p.isEmitting()); // plays on activation
    // Ten frames are 1 s, so rate 10 gives ten particles, and the 5 s lifetime keeps them all
    // alive.
    w.frames(10);
    EXPECT_EQ(p.particleCount(), 10);
    float farthest = 0;
    for (auto& q : p.particles()) {
        EXPECT_NEAR(q.position.x, 0, 1e-5);
        EXPECT_NEAR(q.position.z, 2 * q.age, 1e-4); // straight ahead at the start speed
        farthest = std::max(farthest, q.position.z);
    }
    // Frames still run at time scale 0 but game time stands still, so nothing is emitted or moved.
    eng::Time::setTimeScale(0);
    w.frames(5);
    EXPECT_EQ(p.particleCount(), 10);
    float after = 0;
    for (auto& q : p.particles())
        after = std::max(after, q.position.z);
    EXPECT_FLOAT_EQ(after, farthest);
}

TEST(Particles, StopEndsEmissionAndLiveParticlesFinish) {
    fxtest::World w;
    auto& p = emitter(w, w.object("smoke"), 10, 0.5f);
    w.frames(5);
    p.stop();
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying()); // particles still alive
    int before = p.particleCount();
    EXPECT_GT(before, 0);
    w.frames(2);
    EXPECT_LT(p.particleCount(), before);
    EXPECT_GT(p.particleCount(), 0);
    // Six frames, 0.6 s, have then passed since stop(), longer than the 0.5 s lifetime, so even
    // the youngest particle is gone.
    w.frames(4);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
}

TEST(Particles, BurstsRespectTheMaximumAndPlayIsANoOpWhilePlaying) {
    fxtest::World w;
    auto& p = w.add<eng::ParticleSystem>(w.object("sparks"), [](eng::ParticleSystem& s) {
        s.emissionRate = 0;
        s.burstCount = 5;
        s.maxParticles = 3;
        s.duration = 1;
    });
    // The burst of 5 fires on activation and is cut to the maximum of 3.
    EXPECT_EQ(p.particleCount(), 3);
    p.maxParticles = 10;
    p.play(); // already emitting: no second burst
    EXPECT_EQ(p.particleCount(), 3);
    w.frames(10); // a new cycle bursts again
    EXPECT_EQ(p.particleCount(), 8);
    // Room is left for two of the 50.
    p.emit(50);
    EXPECT_EQ(p.particleCount(), 10);
    p.maxParticles = 2; // lowered at run time (low graphics): the excess goes
    w.frames(1);
    EXPECT_EQ(p.particleCount(), 2);
    p.clear();
    EXPECT_EQ(p.particleCount(), 0);
}

TEST(Particles, ANonLoopingSystemStopsAfterItsDuration) {
    fxtest::World w;
    auto& p = w.add<eng::ParticleSystem>(w.object("blood"), [](eng::ParticleSystem& s) {
        s.looping = false;
        s.duration = 0.5f;
        s.emissionRate = 10;
    });
    // 0.4 s is short of the 0.5 s duration; the next frame reaches it and still emits, giving 10 ×
    // 0.5 = 5 particles.
    w.frames(4);
    EXPECT_TRUE(p.isEmitting());
    w.frames(1);
    EXPECT_FALSE(p.isEmitting());
    EXPECT_EQ(p.particleCount(), 5);
}

TEST(Particles, DeactivationClearsAndChildrenFollowTheParent) {
    fxtest::World w;
    auto& parent = w.object("fire");
    auto& child = w.object("embers", &parent);
    auto& p = emitter(w, parent, 10, 5);
    auto& c =
        w.add<eng::ParticleSystem>(child, [](eng::ParticleSystem& s) { s.playOnAwake = false; });
    EXPECT_FALSE(c.isEmitting());
    // Stopped first so that play() is a real start and not the no-op it is while emitting.
    p.stop();
    p.play(); // with children
    EXPECT_TRUE(c.isEmitting());
    w.frames(3);
    EXPECT_GT(c.particleCount(), 0);
    p.stop();
    EXPECT_FALSE(c.isEmitting());
    p.play();
    parent.SetActive(false);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_EQ(c.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    parent.SetActive(true);
    EXPECT_TRUE(p.isEmitting());  // plays on activation
    EXPECT_FALSE(c.isEmitting()); // its own switch says no
}

TEST(Particles, WorldSpaceParticlesStayWhereTheyWereEmitted) {
    fxtest::World w;
    auto& g = w.object("torch");
    auto& world = emitter(w, g, 10, 5);
    auto& local = w.add<eng::ParticleSystem>(g, [](eng::ParticleSystem& s) {
        s.worldSpace = false;
        s.startSpeed = 0;
        s.emissionRate = 10;
        s.gravity = 1;
    });
    w.frames(1);
    ASSERT_EQ(world.particleCount(), 1);
    ASSERT_EQ(local.particleCount(), 1);
    {
        eng::Vec3 before = world.worldPosition(world.particles()[0]);
        // No frame runs before the checks, so the transform alone can change a position.
        g.transform().setPosition({10, 0, 0});
        EXPECT_EQ(world.worldPosition(world.particles()[0]), before);
        EXPECT_NEAR(local.worldPosition(local.particles()[0]).x, 10, 1e-5);
    }
    w.frames(1);
    EXPECT_LT(local.particles()[0].velocity.y, -0.9f); // falls under gravity
}
