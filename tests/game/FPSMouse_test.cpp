// The look: the mouse turns the body and tilts the camera within its limits.
#include "fixtures/game/player_scene.hpp"

#include "engine/persist/preferences.hpp"

#include <gtest/gtest.h>

namespace {

class LookTest : public ::testing::Test {
protected:
    // The sensitivity is stored before begin() starts the rig, and the angles worked out in these
    // tests rest on that 100. The destructor clears the shared preferences, so the value does not
    // reach other tests.
    LookTest() { eng::Preferences::shared().setFloat("sensible", 100); }
    ~LookTest() override { eng::Preferences::shared().clear(); }

    test::PlayerScene rig;

    void begin() {
        rig.start();
        rig.useKeyboard();
        rig.step(10); // settle on the floor
    }
    eng::Vec3 pos() const { return rig.playerObj->transform().position(); }
    // Measured as a signed difference from 0, so a heading of 350 reads as -10 and a body facing
    // forward compares cleanly with 0.
    float yaw() const {
        return eng::math::deltaAngle(0, rig.playerObj->transform().eulerAngles().y);
    }
    void mouse(eng::Vec2 px) {
        rig.device.moveMouse(px);
        rig.step();
    }
};

TEST_F(LookTest, MouseTurnsTheBodyAndTiltsTheCamera) {
    begin();
    mouse({30, 0}); // 30 px × 0.01 × sensitivity 100
    EXPECT_NEAR(yaw(), 30, 0.01f);
    mouse({0, 20}); // up: 20 × 0.005 × 100 = 10 degrees
    EXPECT_NEAR(rig.mouse->rotacionVertical, -10, 1e-3f);
    // The same tilt of -10 degrees, read back as an Euler angle between 0 and 360.
    EXPECT_NEAR(rig.camObj->transform().localEulerAngles().x, 350, 1e-2f);
    rig.mouse->NuevaSensibilidad(200);
    // At 200 the same motion counts double: -15 × 0.01 × 200 = -30, which cancels the earlier 30.
    mouse({-15, 0});
    EXPECT_NEAR(yaw(), 0, 0.01f);
}

TEST_F(LookTest, PitchStopsAtItsLimits) {
    begin();
    // Each move is 40 × 0.005 × 100 = 20 degrees, so the fourth would pass 65 and the rest push
    // against the stop.
    for (int i = 0; i < 10; ++i)
        mouse({0, -40}); // down
    EXPECT_FLOAT_EQ(rig.mouse->rotacionVertical, 65);
    mouse({0, -40});
    EXPECT_FLOAT_EQ(rig.mouse->rotacionVertical, 65) << "refused at the limit";
    // From 65 to -75 is 140 degrees, or seven moves of 20. The other thirteen must change nothing.
    for (int i = 0; i < 20; ++i)
        mouse({0, 40}); // up
    EXPECT_FLOAT_EQ(rig.mouse->rotacionVertical, -75);
}

TEST_F(LookTest, NoLookWhileTimeIsStoppedOrTheCameraIsOff) {
    begin();
    eng::Time::setTimeScale(0);
    rig.step();
    mouse({50, 50});
    EXPECT_NEAR(yaw(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(rig.mouse->rotacionVertical, 0);
    // Time runs again before the second half, so CamActive alone can be what blocks the look
    // there.
    eng::Time::setTimeScale(1);
    rig.mouse->CamActive = false;
    mouse({50, 50});
    EXPECT_NEAR(yaw(), 0, 1e-3f);
}

TEST_F(LookTest, WalkFollowsTheBodyHeading) {
    begin();
    // 90 × 0.01 × 100 = 90 degrees.
    mouse({90 * 1.f, 0}); // yaw 90: forward is +x
    eng::Vec3 from = pos();
    rig.device.press(eng::Key::W);
    rig.seconds(0.5f);
    rig.device.release(eng::Key::W);
    EXPECT_GT(pos().x - from.x, 0.3f);
    EXPECT_NEAR(pos().z, from.z, 0.01f);
}

} // namespace
