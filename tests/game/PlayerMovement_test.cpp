/*
 * Checks walking, running, jumping and the movement switch by pressing keys on a simulated device
 * and stepping the scene. The tests that start on the floor go through begin(), which prepares the
 * scene and lets the player settle, and then compare position, speed and state flags after a known
 * time. The airborne test sets the scene up by hand, because the player's height and canMove must
 * be in place before the start.
 */
#include "fixtures/game/player_scene.hpp"

#include <gtest/gtest.h>

using eng::Key;

namespace {

class LocomotionTest : public ::testing::Test {
protected:
    test::PlayerScene rig;

    void begin(const std::string& floorLayer = "Terreno") {
        rig.obj("floor").setLayer(eng::Layers::NameToLayer(floorLayer));
        rig.start();
        rig.useKeyboard();
        rig.step(10); // settle on the floor
    }
    eng::Vec3 pos() const { return rig.playerObj->transform().position(); }
    // Presses the keys together, lets the time pass and releases them. No step follows the
    // release, so the checks right after it still see the state of the last held frame.
    void hold(std::initializer_list<Key> keys, float seconds) {
        for (Key k : keys)
            rig.device.press(k);
        rig.seconds(seconds);
        for (Key k : keys)
            rig.device.release(k);
    }
};

TEST_F(LocomotionTest, WalkRampsUpToBaseSpeedAndStopsOnRelease) {
    begin();
    // The distance expected below: reaching 3.2 m/s at 5 m/s² takes 0.64 s and covers 1.02 m, and
    // the remaining 0.36 s at full speed adds 1.15 m, about 2.18 m in all.
    eng::Vec3 from = pos();
    hold({Key::W}, 1.f);
    EXPECT_TRUE(rig.move->isWalking);
    EXPECT_FALSE(rig.move->isRunning);
    // The ramp overshoots the band and comes back: within one frame's step of it.
    EXPECT_NEAR(rig.move->currentSpeed, 3.2f, 5 * test::kFrame);
    // 0.64 s of ramp at 5 m/s², then full speed: about 2.2 m.
    EXPECT_NEAR(pos().z - from.z, 2.18f, 0.15f);
    EXPECT_NEAR(pos().x, from.x, 1e-3f);
    rig.seconds(0.5f);
    EXPECT_FALSE(rig.move->isWalking);
    EXPECT_LE(rig.move->currentSpeed, 0.001f);
}

TEST_F(LocomotionTest, RunIsFasterButNotBackwards) {
    begin();
    hold({Key::W, Key::LeftShift}, 1.5f);
    EXPECT_TRUE(rig.move->isRunning);
    EXPECT_NEAR(rig.move->currentSpeed, 6.5f, 10 * test::kFrame);
    rig.seconds(1);
    // Shift is held here too, but going backwards the speed stays at the walking 3.2 instead of
    // 6.5.
    hold({Key::S, Key::LeftShift}, 1.5f);
    EXPECT_TRUE(rig.move->isWalkingBack);
    EXPECT_FALSE(rig.move->isRunning);
    EXPECT_NEAR(rig.move->currentSpeed, 3.2f, 5 * test::kFrame);
    // The same keys made the player run at the start of the test, so canRun alone makes the
    // difference.
    rig.move->canRun = false;
    hold({Key::W, Key::LeftShift}, 0.5f);
    EXPECT_FALSE(rig.move->isRunning);
}

TEST_F(LocomotionTest, ForwardWinsOverBackAndLeftOverRight) {
    begin();
    eng::Vec3 from = pos();
    hold({Key::W, Key::S, Key::A, Key::D}, 0.5f);
    EXPECT_EQ(rig.move->verticalValue, 1);
    EXPECT_EQ(rig.move->horizontalValue, -1);
    EXPECT_FALSE(rig.move->isWalkingBack);
    EXPECT_GT(pos().z, from.z);
    EXPECT_LT(pos().x, from.x);
}

TEST_F(LocomotionTest, JumpTakesOffAfterAFifthOfASecondAndLocksOut) {
    begin();
    float ground = pos().y;
    rig.device.press(Key::Space);
    rig.step();
    EXPECT_FALSE(rig.move->canJump);
    rig.seconds(0.15f);
    EXPECT_NEAR(pos().y, ground, 0.01f) << "still on the ground";
    rig.seconds(0.2f);
    EXPECT_GT(pos().y, ground + 0.3f);
    rig.device.release(Key::Space);
    // About 1.65 s have passed since the press at the first check, still locked, and about 2.15 s
    // at the second, free again.
    rig.seconds(1.3f);
    EXPECT_FALSE(rig.move->canJump) << "a walking jump locks out for about two seconds";
    rig.seconds(0.5f);
    EXPECT_TRUE(rig.move->canJump);
    EXPECT_NEAR(pos().y, ground, 0.1f) << "landed (within the controller's skin)";
}

TEST_F(LocomotionTest, NoJumpWithoutGroundAndNoMovementOrFallWhileDisabled) {
    rig.playerObj->transform().setPosition({0, 5, 0});
    rig.move->canMove = false;
    rig.start();
    rig.useKeyboard();
    rig.device.press(Key::W);
    rig.step(20);
    EXPECT_FLOAT_EQ(pos().y, 5) << "no gravity while movement is off";
    EXPECT_FLOAT_EQ(pos().z, 0);
    EXPECT_FALSE(rig.move->isWalking);
    // W is still held and the player still hangs at height 5, so from here gravity acts while
    // Space is pressed in mid-air. canJump staying true shows that no jump was started, as a real
    // one clears it within a step.
    rig.move->canMove = true;
    rig.device.press(Key::Space);
    rig.step(5);
    EXPECT_EQ(rig.ground->Pisando, 0);
    EXPECT_TRUE(rig.move->canJump) << "a jump needs ground under the feet";
    EXPECT_LT(pos().y, 5);
}

} // namespace
