// The character controller against fixtures: flat ground, walls, a corner, steps, slopes and
// a jump, moved the way the player's movement does it (sideways, then gravity, each frame).
#include "physics_fixture.hpp"

#include <gtest/gtest.h>

using namespace eng;
using physics_test::World;

namespace {

// Must equal the frame time in World::steps, or the distances the tests work out from speed and
// frame count no longer hold.
constexpr float Dt = 0.02f;

// Drives a CharacterController by hand and keeps the vertical speed between frames, since Move
// takes only a displacement. The tests count on a capsule 2 m tall with radius 0.5.
struct Player {
    World& w;
    GameObject& obj;
    CharacterController& cc;
    float vy = 0;
    // Result of the latest sideways Move, kept because a second, vertical Move follows in the same
    // frame.
    int sideFlags = 0;

    Player(World& world, const Vec3& at)
        : w(world), obj(world.object("player", at)), cc(*obj.addComponent<CharacterController>()) {
        // Raises the capsule by half its height, so the object's position is at its feet and
        // pos().y can be compared with the ground directly.
        cc.center = {0, 1, 0};
    }
    Vec3 pos() const { return obj.transform().position(); }
    /// One frame: the sideways move, then gravity; pressed to the ground while grounded.
    void frame(const Vec3& velocity) {
        sideFlags = cc.Move(velocity * Dt);
        vy -= 9.81f * Dt;
        cc.Move(Vec3(0, vy * Dt, 0));
        // Resetting to −2 instead of 0 makes the next downward move about 2.2 × 0.02 = 0.044 m,
        // enough to touch the ground again; from 0 it would be only 0.004 m. The vy < 0 test keeps
        // a jump's upward speed from being wiped out.
        if (cc.isGrounded() && vy < 0) vy = -2;
        w.steps();
    }
    void frames(int n, const Vec3& velocity) {
        for (int i = 0; i < n; ++i)
            frame(velocity);
    }
};

/// A ramp whose top face passes through `at` and rises `degrees` towards +z.
void ramp(World& w, const Vec3& at, float degrees) {
    BoxCollider& b = w.box("ramp", at, {10, 1, 40});
    // A positive turn about +x tips the +z end down, so the angle is negated to make the ramp rise
    // towards +z.
    Quat q = math::angleAxis(-degrees, math::Right);
    b.transform().setRotation(q);
    // Moves the centre back by half the 1 m thickness along the turned normal, which puts the top
    // face, not the middle of the box, on `at`.
    b.transform().setPosition(at - q * Vec3(0, 0.5f, 0));
}

} // namespace

TEST(CharacterController, WalksOnFlatGroundGroundedAtSkinHeight) {
    World w;
    w.floor();
    Player p(w, {0, 0.5f, 0});
    p.frames(30, Vec3(0));
    EXPECT_TRUE(p.cc.isGrounded());
    EXPECT_NEAR(p.pos().y, p.cc.skinWidth, 0.01f);
    for (int i = 0; i < 50; ++i) {
        p.frame({0, 0, 5});
        ASSERT_TRUE(p.cc.isGrounded()) << "frame " << i;
    }
    // 50 frames × 0.02 s × 5 m/s = 5 m, so walking on the flat loses no distance.
    EXPECT_NEAR(p.pos().z, 5.f, 0.01f);
    EXPECT_NEAR(p.pos().y, p.cc.skinWidth, 0.01f);
    EXPECT_EQ(p.cc.collisionFlags(), CollidedBelow);
}

TEST(CharacterController, StopsAgainstAWallAndSlidesAlongIt) {
    World w;
    w.floor();
    w.box("wall", {0, 1, 3}, {20, 2, 1}); // face at z = 2.5
    Player p(w, {0, 0.1f, 0});
    p.frames(100, {0, 0, 5});
    // The walk would cover 10 m if free. It ends where the capsule's radius and skin meet the face
    // at 2.5.
    EXPECT_NEAR(p.pos().z, 2.5f - 0.5f - p.cc.skinWidth, 0.02f);
    EXPECT_TRUE(p.sideFlags & CollidedSides);
    EXPECT_TRUE(p.cc.isGrounded());
    p.frames(50, {3, 0, 4}); // into the wall at an angle: slides along it
    // The sideways part is kept whole: 50 × 0.02 × 3 = 3 m along x, while the wall takes the z
    // part.
    EXPECT_NEAR(p.pos().x, 3.f, 0.05f);
    EXPECT_LT(p.pos().z, 2.f);
}

TEST(CharacterController, HoldsInACornerWithoutPassingEitherWall) {
    World w;
    w.floor();
    w.box("north", {0, 1, 3}, {20, 2, 1});
    w.box("east", {3, 1, 0}, {1, 2, 20});
    Player p(w, {0, 0.1f, 0});
    for (int i = 0; i < 150; ++i) {
        p.frame({4, 0, 4});
        // Checked in every frame, so that a brief pass into a wall can't be hidden by a later
        // correction. The limit of 2 is the face at 2.5 less the radius of 0.5.
        ASSERT_LT(p.pos().x, 2.f);
        ASSERT_LT(p.pos().z, 2.f);
    }
    const float rest = 2.5f - 0.5f - p.cc.skinWidth;
    EXPECT_NEAR(p.pos().x, rest, 0.03f);
    EXPECT_NEAR(p.pos().z, rest, 0.03f);
}

TEST(CharacterController, StepsUpOntoLowLedgesOnly) {
    struct Case {
        float height;
        bool climbs;
    } cases[] = {{0.2f, true}, {0.28f, true}, {0.5f, false}};
    for (const Case& c : cases) {
        World w;
        w.floor();
        w.box("step", {0, c.height / 2, 5}, {20, c.height, 6}); // from z = 2 to 8
        Player p(w, {0, 0.1f, 0});
        // 6 m of walking if nothing stops it: past the ledge's front at z = 2 and still short of
        // its end at 8.
        p.frames(100, {0, 0, 3});
        if (c.climbs) {
            EXPECT_GT(p.pos().z, 4.f) << c.height;
            EXPECT_NEAR(p.pos().y, c.height + p.cc.skinWidth, 0.02f) << c.height;
            EXPECT_TRUE(p.cc.isGrounded()) << c.height;
        } else {
            // Against the edge the rounded bottom rides a little past the face's distance.
            EXPECT_NEAR(p.pos().z, 2.f - 0.5f - p.cc.skinWidth, 0.1f) << c.height;
            EXPECT_LT(p.pos().y, 0.1f) << c.height;
        }
    }
}

TEST(CharacterController, WalksDownASlopeGroundedEveryFrame) {
    World w;
    ramp(w, {0, 0, 0}, -30); // descending towards +z
    Player p(w, {0, 0.2f, 0});
    p.frames(30, Vec3(0));
    ASSERT_TRUE(p.cc.isGrounded());
    for (int i = 0; i < 60; ++i) {
        p.frame({0, 0, 5});
        ASSERT_TRUE(p.cc.isGrounded()) << "frame " << i;
    }
    const float z = p.pos().z;
    // 60 frames at 5 m/s make 6 m at most; the margin allows for some loss on the slope.
    EXPECT_GT(z, 5.f);
    // The capsule's rounded bottom touches the slope uphill of the centre line.
    EXPECT_NEAR(p.pos().y, -std::tan(30 * math::Deg2Rad) * z, 0.5f);
}

TEST(CharacterController, SlopesSteeperThanTheLimitAreWalls) {
    World w;
    w.floor();
    ramp(w, {0, 0, 3}, 60);
    Player p(w, {0, 0.1f, 0});
    p.frames(100, {0, 0, 4});
    // Free, the walk would reach z = 8, well up the ramp. Height may grow by no more than about
    // one step.
    EXPECT_LT(p.pos().y, p.cc.stepOffset + 0.1f);
    EXPECT_LT(p.pos().z, 3.2f);

    World gentle;
    gentle.floor();
    ramp(gentle, {0, 0, 3}, 20);
    Player q(gentle, {0, 0.1f, 0});
    q.frames(100, {0, 0, 4});
    // Full speed would go 5 m beyond the ramp's foot, 5 × tan 20° ≈ 1.8 m up, so 1 m leaves room
    // for a slower climb.
    EXPECT_GT(q.pos().y, 1.f) << "a 20 degree slope is climbed";
}

TEST(CharacterController, IsNotGroundedAtAJumpsApex) {
    World w;
    w.floor();
    Player p(w, {0, 0.1f, 0});
    p.frames(10, Vec3(0));
    ASSERT_TRUE(p.cc.isGrounded());
    // With 5 m/s and a loss of 0.196 per frame, vy changes sign in the 26th frame, about 1.27 m
    // up.
    p.vy = 5;
    bool sawApex = false;
    for (int i = 0; i < 100 && !sawApex; ++i) {
        float before = p.vy;
        p.frame(Vec3(0));
        // Catches the one frame where vy crosses zero. The vertical move is then tiny, so a ground
        // test that reached too far down would show here.
        if (before > 0 && p.vy <= 0) {
            sawApex = true;
            EXPECT_FALSE(p.cc.isGrounded());
            EXPECT_GT(p.pos().y, 1.f);
            EXPECT_EQ(p.cc.collisionFlags(), CollidedNone);
        }
    }
    EXPECT_TRUE(sawApex);
    p.frames(100, Vec3(0));
    EXPECT_TRUE(p.cc.isGrounded()) << "landed again";
}

TEST(CharacterController, HitsTheCeilingAbove) {
    World w;
    w.floor();
    w.box("ceiling", {0, 2.6f, 0}, {10, 0.2f, 10}); // underside at 2.5
    Player p(w, {0, 0.1f, 0});
    p.frames(5, Vec3(0));
    // The top of the capsule is near y = 2 and the ceiling at 2.5, so only about half of this 1 m
    // move fits.
    int flags = p.cc.Move({0, 1, 0});
    EXPECT_TRUE(flags & CollidedAbove);
    EXPECT_NEAR(p.pos().y + 2, 2.5f - p.cc.skinWidth, 0.02f);
}

TEST(CharacterController, DisabledIgnoresMovesAndATeleportSkipsTheSweep) {
    World w;
    w.floor();
    w.box("wall", {0, 1, 3}, {20, 2, 1});
    Player p(w, {0, 0.1f, 0});
    p.frames(5, Vec3(0));
    p.cc.setEnabled(false);
    EXPECT_EQ(p.cc.Move({0, 0, 10}), CollidedNone);
    EXPECT_NEAR(p.pos().z, 0.f, 1e-4f);
    // Moved while the controller is disabled, to beyond the wall at z 2.5 to 3.5. Enabling it must
    // take up the new place without sweeping from the old one.
    p.obj.transform().setPosition({0, 0.1f, 6});
    p.cc.setEnabled(true);
    p.frames(5, Vec3(0));
    EXPECT_NEAR(p.pos().z, 6.f, 1e-4f) << "behind the wall, not stopped by it";
    EXPECT_TRUE(p.cc.isGrounded());
}

TEST(CharacterController, StartingInsideGeometryIsPushedOut) {
    World w;
    w.floor();
    Player p(w, {0, -0.3f, 0}); // the capsule's bottom 30 cm into the floor
    p.frames(3, Vec3(0));
    EXPECT_GT(p.pos().y, -0.01f);
    EXPECT_TRUE(p.cc.isGrounded());
}

TEST(CharacterController, IsACollidersThatCastsHit) {
    World w;
    Player p(w, {0, 0, 5});
    p.obj.setTag("Player");
    // No step runs first, so the query itself has to see the new capsule. The ray meets it at
    // mid-height: 5 − 0.5 = 4.5.
    auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->gameObject->compareTag("Player"));
    EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
}

TEST(CharacterController, PassesThroughLayersTheMatrixKeepsApart) {
    World w;
    w.floor();
    w.box("ghost wall", {0, 1, 3}, {20, 2, 1}, 9);
    // The player is on layer 0 and the wall on 9. With the pair switched off, the 10 m walk passes
    // the wall's back at z = 3.5.
    w.physics.setLayerCollision(0, 9, false);
    Player p(w, {0, 0.1f, 0});
    p.frames(100, {0, 0, 5});
    EXPECT_GT(p.pos().z, 6.f);
}
