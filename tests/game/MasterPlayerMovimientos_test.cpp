// The hub's scripted moves: the walk to a mark (also off the mesh and with no way there),
// the turn, and the scare filters, which keep their full strength however often they run.
#include "fixtures/game/player_scene.hpp"

#include "Controllers/PrefsManager.hpp"

#include "engine/anim/animator.hpp"
#include "engine/nav/agent.hpp"
#include "engine/render/filters.hpp"

#include <gtest/gtest.h>

namespace {

class WalkTest : public ::testing::Test {
protected:
    test::PlayerScene rig{"walk"};

    // A few frames pass before a test gives the first order, so walks begin from a scene that is
    // already running.
    void SetUp() override {
        rig.start();
        rig.step(5);
    }
    /// Steps until the walk is over (at most `limit` seconds); returns the seconds taken.
    float walkTo(const std::string& id, bool run, float limit = 15) {
        // Time is counted in simulated frames, so the result doesn't depend on the machine's
        // speed. If the limit is reached the loop just ends; callers must check `navLlegoDestino`
        // themselves and print the returned time when it is still false.
        rig.master->NuevaDireccionNav(rig.obj(id).transform(), run);
        int frames = 0;
        while (!rig.master->navLlegoDestino && frames < limit / test::kFrame) {
            rig.step();
            ++frames;
        }
        return frames * test::kFrame;
    }
    eng::Vec3 feet() const { return rig.playerObj->transform().position(); }
};

// Agent and controller take turns at moving the player. Arriving does not switch them back: the
// agent stays on until `DesactivarNav` is called, so whoever orders a walk also has to end it.
TEST_F(WalkTest, TheWalkArrivesWithinAQuarterMetreAndHandsBack) {
    auto& agent = rig.get<eng::NavMeshAgent>("player");
    float took = walkTo("mark", false);
    ASSERT_TRUE(rig.master->navLlegoDestino) << "still walking after " << took << " s";
    EXPECT_FALSE(rig.master->navSinCamino);
    EXPECT_LT(eng::math::distance(feet(), rig.obj("mark").transform().position()), 0.25f);
    // A lower bound: 8.5 m at 3.2 m/s takes about 2.66 s, and a tenth is allowed for stopping
    // short. At the running speed of 6.5 the walk would take about 1.3 s and fail here.
    EXPECT_GT(took, 8.5f / 3.2f * 0.9f) << "at the walking speed";
    EXPECT_TRUE(agent.enabled());
    EXPECT_FALSE(rig.control->enabled());
    rig.master->DesactivarNav();
    EXPECT_FALSE(agent.enabled());
    EXPECT_TRUE(rig.control->enabled());

    // Called off half-way: the walk stops and leaves the player to the controller.
    rig.master->NuevaDireccionNav(rig.obj("offEdge").transform(), false);
    rig.seconds(1);
    rig.master->DesactivarNav();
    const eng::Vec3 stopped = feet();
    rig.seconds(1);
    // The new order cleared the flag left by the first walk, and calling a walk off does not count
    // as arriving.
    EXPECT_FALSE(rig.master->navLlegoDestino);
    EXPECT_LT(eng::math::distance(feet(), stopped), 0.05f);
    EXPECT_FALSE(agent.enabled());
}

TEST_F(WalkTest, RunningUsesTheTopSpeedAndTheRunningState) {
    auto& agent = rig.get<eng::NavMeshAgent>("player");
    rig.master->NuevaDireccionNav(rig.obj("mark").transform(), true);
    // Checked half a second in, while the walk is still going on, since the animator states belong
    // to the movement.
    rig.seconds(0.5f);
    EXPECT_FLOAT_EQ(agent.speed, 6.5f);
    auto* anim = rig.body->anim;
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->getBool("Walking"));
    EXPECT_TRUE(anim->getBool("Running"));
}

// Arrival is judged against the nearest point on the mesh, not the mark itself, so this counts as
// a normal arrival with a path.
TEST_F(WalkTest, ATargetOffTheMeshIsReachedAtItsNearestMeshPoint) {
    float took = walkTo("offEdge", false);
    ASSERT_TRUE(rig.master->navLlegoDestino) << "still walking after " << took << " s";
    EXPECT_FALSE(rig.master->navSinCamino);
    EXPECT_GT(feet().x, 19.f) << "at the floor's edge, snapped toward the mark";
    EXPECT_NEAR(feet().z, 4, 0.3f);
}

// Both flags end up true: the first releases whoever waits for the walk to finish, the second
// tells them that the target was not reached.
TEST_F(WalkTest, WithNoWayThereTheWalkEndsInAClearStateNotForever) {
    // Silences the log during the failed walk; the old sink is put back before the checks.
    auto old = eng::Log::setSink(nullptr);
    float took = walkTo("onIsland", false);
    eng::Log::setSink(old);
    EXPECT_TRUE(rig.master->navLlegoDestino) << "still walking after " << took << " s";
    EXPECT_TRUE(rig.master->navSinCamino);
    EXPECT_LT(feet().y, 1.f) << "never on the island";
}

TEST_F(WalkTest, TurningTakesOneOverTheRateAndStaysLevel) {
    // A rate of 2 means the turn takes half a second. After 0.25 s the yaw should be near 10, well
    // inside the loose bounds of 5 and 18, and 0.3 s more is past the end.
    rig.master->GirarPlayer(rig.obj("mark").transform(), 2); // mark at (3, 8): yaw about 20.6
    rig.seconds(0.25f);
    float half = rig.playerObj->transform().eulerAngles().y;
    EXPECT_GT(half, 5);
    EXPECT_LT(half, 18);
    rig.seconds(0.3f);
    eng::Vec3 e = rig.playerObj->transform().eulerAngles();
    EXPECT_NEAR(e.y, eng::math::Rad2Deg * std::atan2(3.f, 8.f), 0.1f);
    // Compared as an angle difference, so a pitch read back as 359.9999 counts as level.
    EXPECT_NEAR(eng::math::deltaAngle(0, e.x), 0, 1e-3f);
    EXPECT_NEAR(eng::math::deltaAngle(0, e.z), 0, 1e-3f);
}

class ScareTest : public ::testing::Test {
protected:
    test::PlayerScene rig;
    eng::render::GlitchFilter* glitch = &rig.get<eng::render::GlitchFilter>("mainCamera");
    eng::render::VignetteFilter* vignette = &rig.get<eng::render::VignetteFilter>("mainCamera");
    eng::render::ChromaticAberrationFilter* chroma =
        &rig.get<eng::render::ChromaticAberrationFilter>("mainCamera");

    void SetUp() override { rig.start(); }
};

// The filters' values are read before the first scare and serve as the reference throughout.
// Should a scare take a half-faded value for its full strength, the effect would weaken from round
// to round, which the three rounds and the interrupted fade-out would bring to light.
TEST_F(ScareTest, RepeatedAndOverlappingScaresKeepTheirFullStrength) {
    const float fade = glitch->fade, amount = vignette->amount, offset = chroma->offset;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        rig.master->Jumpscarear();
        EXPECT_TRUE(rig.master->Jumpscareado);
        EXPECT_TRUE(glitch->enabled());
        rig.seconds(0.19f);
        // The vignette overshoots to twice its scene value before it settles, so it is sampled
        // just before 0.2 s.
        EXPECT_NEAR(vignette->amount, 2 * amount, 0.1f * amount) << "the peak";
        rig.seconds(0.3f);
        EXPECT_FLOAT_EQ(glitch->fade, fade) << "settled at the scene value";
        rig.master->Desjumpscarear();
        rig.seconds(0.1f); // half-way down, a second fade-out starts
        EXPECT_LT(vignette->amount, amount);
        rig.master->Desjumpscarear();
        rig.seconds(0.3f);
        EXPECT_FALSE(rig.master->Jumpscareado);
        // The filters are switched off with their scene values restored, ready for the next scare.
        EXPECT_FALSE(glitch->enabled());
        EXPECT_FLOAT_EQ(vignette->amount, amount) << "back to full strength";
        EXPECT_FLOAT_EQ(chroma->offset, offset);
    }
}

// Stamina of 0.4 is raised to 0.7, while 0.5 is high enough to be left as it is.
TEST_F(ScareTest, AScareTopsUpLowStaminaAndPhotosensitiveModeSkipsTheFlash) {
    rig.stamina->stamina = 0.4f;
    rig.get<PrefsManager>("gameServices").fotosensible = 1;
    rig.master->Jumpscarear();
    EXPECT_FLOAT_EQ(rig.stamina->stamina, 0.7f);
    rig.step(3);
    EXPECT_FALSE(rig.obj("whitescreen").activeSelf());
    // Lowered again by hand: a second scare that was wrongly accepted would top it up and show
    // itself.
    rig.stamina->stamina = 0.4f;
    rig.master->Jumpscarear(); // ignored while the scare lasts
    EXPECT_FLOAT_EQ(rig.stamina->stamina, 0.4f);

    rig.master->Desjumpscarear();
    // The fade-out has to finish first, otherwise the next scare would be ignored like the one
    // above.
    rig.seconds(0.4f);
    rig.get<PrefsManager>("gameServices").fotosensible = 0;
    rig.stamina->stamina = 0.5f;
    rig.master->Jumpscarear();
    EXPECT_FLOAT_EQ(rig.stamina->stamina, 0.5f);
    rig.step(3);
    EXPECT_TRUE(rig.obj("whitescreen").activeSelf()) << "the flash";
    // The flash is short: half a second later the white screen must have switched itself off, with
    // the scare still on.
    rig.seconds(0.5f);
    EXPECT_FALSE(rig.obj("whitescreen").activeSelf());
    EXPECT_FALSE(rig.obj("camJumpRender").activeSelf());
}

} // namespace
