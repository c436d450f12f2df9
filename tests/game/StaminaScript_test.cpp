/*
 * Checks stamina by setting the movement flags directly and letting simulated time pass, then
 * comparing the stamina value, the camera's field of view and the bar with figures worked out from
 * the rates. The rates are 1/20 per second for draining, 1/25 for the slow refill and 1/12.5 for
 * the fast one. The fixture prepares the component before rig.start(), and each test then sets the
 * state it needs. Checks beside a change of phase leave a small margin of time.
 */
#include "fixtures/game/player_scene.hpp"

#include "Player/PlayerMovement.hpp"
#include "Player/StaminaScript.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

// The movement flags are driven by hand: its own Update is off.
class StaminaScriptTest : public ::testing::Test {
protected:
    // Must stay the first member: the pointers below are initialised from it in order of
    // declaration.
    test::PlayerScene rig;
    PlayerMovement* move = rig.move;
    StaminaScript* st = rig.stamina;
    eng::render::Camera* cam = &rig.get<eng::render::Camera>("mainCamera");
    eng::ui::Image* fill = &rig.get<eng::ui::Image>("staminaFill");
    eng::ui::Image* frame = &rig.get<eng::ui::Image>("staminaBar");
    eng::ui::RectTransform* parent = &rig.get<eng::ui::RectTransform>("staminaBar");
    eng::ui::Text* invText = &rig.add<eng::ui::Text>(rig.make("InvText"));

    StaminaScriptTest() {
        // With its Update running, the movement component could overwrite the isRunning and
        // canMove values set by the tests.
        move->setEnabled(false);
        invText->color.a = 0;
        st->InvTexto = invText;
        st->activarStamina = true;
        st->tiempo = 4;
    }
    void run(bool on) { move->isRunning = on; }
};

TEST_F(StaminaScriptTest, StartTakesFieldOfViewAndFrameImageAndEnableFillsUp) {
    st->stamina = 0.2f;
    rig.start();
    EXPECT_FLOAT_EQ(st->fovNormal, 62);
    EXPECT_FLOAT_EQ(st->fovRunning, 72);
    EXPECT_EQ(st->StaminaBackground, frame);
    EXPECT_GT(st->stamina, 0.99f);
    st->setEnabled(false);
    st->stamina = 0.3f;
    st->setEnabled(true);
    EXPECT_FLOAT_EQ(st->stamina, 1);
}

TEST_F(StaminaScriptTest, RunningDrainsInTwentySecondsThenExhaustsForThreeSeconds) {
    rig.start();
    run(true);
    rig.seconds(10);
    EXPECT_NEAR(st->stamina, 0.5f, 0.01f);
    EXPECT_NEAR(fill->fillAmount, st->stamina, 0.002f);
    // 20.2 s of running in all, so exhaustion has lasted about 0.2 s here. The next 2.6 s bring it
    // to 2.8 s, still short of three, and the last 0.3 s go past the end.
    rig.seconds(10.2f); // empty at 20 s
    EXPECT_TRUE(st->Cansado);
    EXPECT_FALSE(move->canRun);
    EXPECT_FLOAT_EQ(st->stamina, 0);
    rig.seconds(2.6f); // no refill while exhausted, even once running stops
    run(false);
    rig.step(5);
    EXPECT_TRUE(st->Cansado);
    EXPECT_FLOAT_EQ(st->stamina, 0);
    rig.seconds(0.3f);
    EXPECT_FALSE(st->Cansado);
    EXPECT_TRUE(move->canRun);
    EXPECT_GE(st->stamina, 0.01f);
    EXPECT_LE(st->stamina, 0.1f + 0.3f / 25);
}

struct RefillCase {
    const char* name;
    bool canMove, drain;
    // Measured from tiempo 0.
    float slowFor; // seconds of slow refill after the last run
};

TEST_F(StaminaScriptTest, RefillIsSlowThenTwiceAsFast) {
    const RefillCase cases[] = {{"after a run", true, true, 2.75f},
                                {"drain off", true, false, 4},
                                {"movement off", false, true, 4}};
    rig.start();
    for (const RefillCase& c : cases) {
        SCOPED_TRACE(c.name);
        move->canMove = c.canMove;
        st->activarStamina = c.drain;
        st->stamina = 0.2f;
        st->tiempo = 0;
        run(false);
        rig.seconds(c.slowFor - 0.1f);
        EXPECT_NEAR(st->stamina, 0.2f + (c.slowFor - 0.1f) / 25, 0.003f);
        const float before = st->stamina;
        rig.seconds(1.2f);
        // The sample before was taken 0.1 s ahead of the switch, so 1.2 s split into 0.1 s slow
        // and 1.1 s fast: 0.004 + 0.088 = 0.092.
        EXPECT_NEAR(st->stamina, before + 0.1f / 25 + 1.1f / 12.5f, 0.005f);
    }
}

TEST_F(StaminaScriptTest, NoDrainWhenOffOrInCutscenesAndRefillNeverPassesFull) {
    rig.start();
    run(true);
    st->activarStamina = false;
    st->stamina = 0.995f;
    // Longer than the 20 s that would empty a full bar, so a drain that was still active would
    // show.
    rig.seconds(30);
    EXPECT_FLOAT_EQ(st->stamina, 1);
    EXPECT_FALSE(st->Cansado);
    st->activarStamina = true;
    // isRunning is still true, so it is the blocked movement that turns draining into refilling.
    move->canMove = false;
    st->stamina = 0.5f;
    rig.seconds(1);
    EXPECT_GT(st->stamina, 0.5f);
}

TEST_F(StaminaScriptTest, FieldOfViewWidensWhileRunningAndReturnsInAFifthOfASecond) {
    rig.start();
    run(true);
    rig.seconds(0.1f);
    // Half of the 0.2 s change has passed: 62 + 10 * 0.1 / 0.2 = 67.
    EXPECT_NEAR(cam->fieldOfView, 67, 0.5f);
    rig.seconds(0.5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 72);
    run(false);
    rig.seconds(0.21f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 62);
}

TEST_F(StaminaScriptTest, BarFadesInWhileRunningAndOutFiveSecondsAfter) {
    rig.start();
    rig.step();
    EXPECT_FLOAT_EQ(frame->color.a, 0);
    EXPECT_FLOAT_EQ(parent->anchoredPosition().x, -45);
    EXPECT_FLOAT_EQ(parent->anchoredPosition().y, -90);
    run(true);
    rig.seconds(1.1f);
    EXPECT_GE(frame->color.a, 1);
    EXPECT_FLOAT_EQ(fill->color.a, frame->color.a);
    EXPECT_FLOAT_EQ(parent->anchoredPosition().x, -90);
    run(false);
    rig.seconds(4.5f);
    EXPECT_GT(frame->color.a, 0.2f);
    // 5.2 s after the run ended, just past the five seconds; at 4.5 s the bar was still partly
    // visible.
    rig.seconds(0.7f);
    EXPECT_LE(frame->color.a, 0);
    EXPECT_FLOAT_EQ(parent->anchoredPosition().x, -45);
    invText->color.a = 1;
    // A visible inventory text moves the bar from y -90 to -25 within one step.
    rig.step();
    EXPECT_FLOAT_EQ(parent->anchoredPosition().y, -25);
    EXPECT_FLOAT_EQ(st->StaminaNormalPos.y, -25);
}

} // namespace
