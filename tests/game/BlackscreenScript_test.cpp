#include "fixtures/game/player_scene.hpp"

#include "UI/BlackscreenScript.hpp"

#include "engine/ui/image.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace {

class BlackscreenTest : public ::testing::Test {
protected:
    test::PlayerScene rig;
    eng::ui::Image* image = rig.fade;
    BlackscreenScript* fade = rig.black;

    void SetUp() override {
        rig.start();
        // Fades run on real time: they must not care that game time is stopped.
        eng::Time::setTimeScale(0);
        rig.step();
    }
    void TearDown() override { eng::Time::setTimeScale(1); }

    float alpha() const { return image->color.a; }
    /// Steps until the fade routine has ended; returns the real seconds it took.
    float runOut(int limit = 1000) {
        int frames = 0;
        while (fade->Corriendo && frames < limit) {
            rig.step();
            ++frames;
        }
        return frames * test::kFrame;
    }
};

TEST_F(BlackscreenTest, FourSpeedsOnRealTime) {
    struct Case {
        const char* name;
        std::function<void(BlackscreenScript&)> op;
        float seconds;
        float red;
    };
    const Case cases[] = {{"Correr", [](BlackscreenScript& f) { f.Correr(); }, 1.f, 0},
                          {"CorrerRapido", [](BlackscreenScript& f) { f.CorrerRapido(); }, 0.2f, 0},
                          {"CorrerLento", [](BlackscreenScript& f) { f.CorrerLento(); }, 5.f, 0},
                          {"CorrerBlanco", [](BlackscreenScript& f) { f.CorrerBlanco(); }, 1.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fade->BlackState = 1;
        c.op(*fade);
        EXPECT_TRUE(fade->Corriendo);
        EXPECT_TRUE(image->raycastTarget) << "swallows input while it covers";
        // Opaque after the fade's length, then a finishing frame and the frame that ends it.
        EXPECT_NEAR(runOut(), c.seconds + 2 * test::kFrame, 1.5f * test::kFrame);
        EXPECT_GE(alpha(), 1.f);
        EXPECT_FLOAT_EQ(image->color.r, c.red);
        EXPECT_TRUE(image->raycastTarget);

        fade->BlackState = 2;
        c.op(*fade);
        EXPECT_NEAR(runOut(), c.seconds + 2 * test::kFrame, 1.5f * test::kFrame);
        EXPECT_LE(alpha(), 0.f);
        EXPECT_FALSE(image->raycastTarget) << "input passes once clear";
    }
}

TEST_F(BlackscreenTest, ARequestInTheLastFrameOfAFadeIsNotLost) {
    fade->BlackState = 1;
    fade->CorrerRapido();
    while (alpha() < 1)
        rig.step();
    rig.step(); // the finishing step: only the frame that clears Corriendo is left
    ASSERT_TRUE(fade->Corriendo);
    fade->BlackState = 2;
    fade->CorrerRapido();
    runOut();
    EXPECT_LE(alpha(), 0.f);
    EXPECT_FALSE(image->raycastTarget);
}

TEST_F(BlackscreenTest, ChangingTheStateReversesFromWhereItStands) {
    fade->BlackState = 1;
    fade->Correr();
    rig.seconds(0.5f);
    float reached = alpha();
    EXPECT_NEAR(reached, 0.5f, 0.05f);
    fade->BlackState = 2;
    rig.step();
    EXPECT_LT(alpha(), reached);
    EXPECT_GT(alpha(), reached - 0.05f);
    fade->BlackState = 0;
    rig.step();
    float stopped = alpha();
    runOut();
    EXPECT_FLOAT_EQ(alpha(), stopped) << "state 0 finishes without touching the image";
}

TEST_F(BlackscreenTest, AStartDuringAFadeOnlyChangesItsSpeed) {
    fade->BlackState = 1;
    fade->Correr();
    rig.seconds(0.2f);
    fade->CorrerBlanco();
    EXPECT_FLOAT_EQ(fade->velocidad, 1);
    rig.step();
    EXPECT_FLOAT_EQ(image->color.r, 0) << "the running fade stays black";
    fade->CorrerRapido();
    EXPECT_FLOAT_EQ(fade->velocidad, 5);
    EXPECT_NEAR(runOut(), 0.17f, 0.07f);
}

TEST_F(BlackscreenTest, FadeStartsFromItsOwnEndNotFromTheImage) {
    fade->Transparente();
    fade->BlackState = 2;
    fade->Correr(); // toward clear over a clear image: jumps to nearly opaque
    EXPECT_NEAR(alpha(), 1 - test::kFrame, 1e-4f);
    runOut();
    fade->Oscurecer();
    fade->BlackState = 1;
    fade->Correr(); // toward opaque over an opaque image: drops to nearly clear
    EXPECT_NEAR(alpha(), test::kFrame, 1e-4f);
}

TEST_F(BlackscreenTest, AtOnceOperations) {
    fade->Oscurecer();
    EXPECT_EQ(image->color, eng::Color(0, 0, 0, 1));
    EXPECT_TRUE(image->raycastTarget);
    fade->Transparente();
    EXPECT_EQ(image->color, eng::Color(0, 0, 0, 0));
    EXPECT_FALSE(image->raycastTarget);
    fade->BlackState = 1;
    fade->Correr();
    rig.step(5);
    fade->Transparente(); // a running fade paints over it at its next step
    rig.step();
    EXPECT_GT(alpha(), 0.05f);
}

} // namespace
