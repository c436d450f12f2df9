#include "probe.hpp"

#include <gtest/gtest.h>

namespace {

class PhaseProbe : public eng::System {
public:
    std::vector<std::string>& log;
    explicit PhaseProbe(std::vector<std::string>& l) : log(l) {}
    void inputPhase() override { log.push_back("input"); }
    void uiEventPhase() override { log.push_back("ui events"); }
    void fixedStep(float) override { log.push_back("fixed step"); }
    void navigationPhase(float) override { log.push_back("navigation"); }
    void animationPhase(float) override { log.push_back("animation"); }
    void layoutPhase() override { log.push_back("layout"); }
    void renderPhase() override { log.push_back("render"); }
};

} // namespace

TEST(FrameLoop, PhasesRunInTheDocumentedOrder) {
    test::World w;
    std::vector<eng::FramePhase> phases;
    w.engine.setPhaseObserver([&](eng::FramePhase p) { phases.push_back(p); });
    w.frames(1);
    using P = eng::FramePhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Input, P::UiEvents, P::TimeStep, P::Start, P::FixedSteps,
                                      P::StartAgain, P::Update, P::DelayedCalls, P::Routines,
                                      P::Navigation, P::Animation, P::Layout, P::LateUpdate,
                                      P::Render, P::EndOfFrame, P::Cleanup}));
}

TEST(FrameLoop, CallbacksLandInTheirPhases) {
    test::World w;
    std::vector<std::string> log;
    w.engine.addSystem(std::make_unique<PhaseProbe>(log));
    auto& s = w.empty();
    auto* p = s.createObject("p").addComponent<test::Probe>();
    p->label = "p";
    p->Invoke("Ping", 0);
    auto body = [&]() -> eng::Routine {
        co_await eng::NextFrame();
        log.push_back("routine");
        co_await eng::EndOfFrame();
        log.push_back("end of frame");
    };
    p->StartRoutine(body());
    test::journal().clear();
    w.engine.setPhaseObserver([&](eng::FramePhase ph) {
        for (auto& j : test::journal())
            log.push_back(j);
        test::journal().clear();
        if (ph == eng::FramePhase::Cleanup) log.push_back("cleanup");
    });
    w.frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"input", "ui events", "p:Start", "fixed step", "p:Update",
                                        "p:Ping", "routine", "navigation", "animation", "layout",
                                        "p:LateUpdate", "render", "end of frame", "cleanup"}));
}

TEST(FrameLoop, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    struct Case {
        float dt, scale;
        int steps;
    } cases[] = {{0.02f, 1, 1}, {0.05f, 1, 2}, {0.01f, 1, 0},
                 {0.02f, 0, 0}, {0.3f, 1, 8},  {1.f, 1, 8}};
    for (auto& c : cases) {
        test::World w;
        std::vector<std::string> log;
        w.engine.addSystem(std::make_unique<PhaseProbe>(log));
        eng::Time::setTimeScale(c.scale);
        w.frames(1, c.dt);
        EXPECT_EQ(std::count(log.begin(), log.end(), "fixed step"), c.steps)
            << "dt " << c.dt << " scale " << c.scale;
    }
}

TEST(FrameLoop, ClocksAdvanceAndClamp) {
    test::World w;
    w.frames(1, 0.02f);
    EXPECT_EQ(eng::Time::frameCount(), 1u);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.02f);
    eng::Time::setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);  // read back at once
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.02f); // dt follows next frame
    w.frames(1, 1.f);                               // clamped to 1/3 s
    EXPECT_NEAR(eng::Time::unscaledDeltaTime(), 1.f / 3.f, 1e-6f);
    EXPECT_NEAR(eng::Time::deltaTime(), 1.f / 6.f, 1e-6f);
    EXPECT_NEAR(eng::Time::time(), 0.02 + 1.0 / 6.0, 1e-6);
    eng::Time::setTimeScale(-1);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
}
