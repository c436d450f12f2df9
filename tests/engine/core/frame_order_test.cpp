/*
 * Drives whole engine frames through test::World and checks what runs when, and what the clocks
 * read at that moment. Systems, components and routines leave traces in a log, in the shared test
 * journal or in time stamps, and a phase observer marks the borders between phases. The later
 * tests turn from order to time: how many fixed steps fit a frame, how the delta is clamped and
 * scaled, and that work scheduled in one frame waits for a later one.
 */
#include "probe.hpp"

#include <gtest/gtest.h>

namespace {

// Writes through a reference, so the test can read the log directly after the engine has taken
// ownership of the system.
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
    EXPECT_EQ(phases, (std::vector<P>{P::TimeStep, P::Input, P::UiEvents, P::Start, P::FixedSteps,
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
    // The captures live in the lambda object and not in the coroutine, so `body` must stay alive
    // until the routine has finished, which it does within the single frame run below.
    auto body = [&]() -> eng::Routine {
        co_await eng::NextFrame();
        log.push_back("routine");
        co_await eng::EndOfFrame();
        log.push_back("end of frame");
    };
    p->StartRoutine(body());
    // Drops what Awake and OnEnable wrote when the component was added, so the log holds this
    // frame only.
    test::journal().clear();
    // Probe callbacks go to the journal while the system and the routine write to `log`. Moving
    // the journal over at each phase notification merges both into one timeline, which works
    // because no phase in the expected list writes to both.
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

// The counts fit a step of 0.02 s: 0.05 s holds two and leaves 0.01 s over, while 0.01 s alone
// holds none. 0.3 s would hold fifteen, but the table expects the frame to stop at eight.
TEST(FrameLoop, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    struct Case {
        float dt, scale;
        int steps;
    } cases[] = {{0.02f, 1, 1}, {0.05f, 1, 2}, {0.01f, 1, 0},
                 {0.02f, 0, 0}, {0.3f, 1, 8},  {1.f, 1, 8}};
    for (auto& c : cases) {
        // A new world for each row, so that no time left over from one row can add a step to the
        // next.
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
    // The clamp comes before the scale: 1 s becomes 1/3 s, and half of that is 1/6 s. Scaling
    // first would give 0.5 s, clamped to 1/3 s.
    EXPECT_NEAR(eng::Time::deltaTime(), 1.f / 6.f, 1e-6f);
    EXPECT_NEAR(eng::Time::time(), 0.02 + 1.0 / 6.0, 1e-6);
    eng::Time::setTimeScale(-1);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
}

namespace {

enum class Source { Input, UiEvents, FixedUpdate, Update, LateUpdate, Routine, DelayedCall };

/// When something scheduled fired: the frame loop's own step count, and the clocks then.
struct Stamp {
    int step = 0;
    uint64_t frame = 0;
    double time = 0;
};

/// On step `armStep`, from its source, schedules a next-frame wait, a zero-delay call and a
/// 0.04 s wait, and stamps when each fires.
class ClockProbe : public eng::Behaviour {
    ENG_COMPONENT(ClockProbe)
public:
    Source source = Source::Update;
    // Points at the test's own loop counter, so a stamp shows which step call was in progress,
    // independently of the engine's frame count.
    const int* step = nullptr;
    int armStep = 0;
    bool done = false;
    Stamp scheduled, nextFrame, zeroDelay, timed;

    // Keeps a delayed call and a routine running on every frame, so that those two sources also
    // get a turn on the arming step. They run whichever source is chosen; from() ignores the
    // others.
    void Start() override {
        InvokeRepeating("Tick", 0.f, 0.001f);
        StartRoutine(EveryFrame());
    }
    void FixedUpdate() override { from(Source::FixedUpdate); }
    void Update() override { from(Source::Update); }
    void LateUpdate() override { from(Source::LateUpdate); }
    void Tick() { from(Source::DelayedCall); }
    void ZeroDelay() { zeroDelay = now(); }

    void from(Source s) {
        // `done` limits the scheduling to one round, even for a source that can run more than once
        // in a step, as FixedUpdate can.
        if (s != source || *step != armStep || done) return;
        done = true;
        scheduled = now();
        StartRoutine(AfterNextFrame());
        Invoke("ZeroDelay", 0.f);
        StartRoutine(AfterSeconds());
    }
    // Invoke finds its target by name, so both methods must be registered here.
    static void Reflect(eng::ClassBuilder<ClockProbe>& c) {
        c.method("Tick", &ClockProbe::Tick).method("ZeroDelay", &ClockProbe::ZeroDelay);
    }

private:
    Stamp now() const { return {*step, eng::Time::frameCount(), eng::Time::time()}; }
    eng::Routine EveryFrame() {
        for (;;) {
            co_await eng::NextFrame();
            from(Source::Routine);
        }
    }
    eng::Routine AfterNextFrame() {
        co_await eng::NextFrame();
        nextFrame = now();
    }
    eng::Routine AfterSeconds() {
        co_await eng::Seconds(0.04f);
        timed = now();
    }
};
ENG_REGISTER(ClockProbe)

/// Hands the input and widget-event phases to the probe.
class FrontPhases : public eng::System {
public:
    ClockProbe* probe = nullptr;
    void inputPhase() override {
        if (probe) probe->from(Source::Input);
    }
    void uiEventPhase() override {
        if (probe) probe->from(Source::UiEvents);
    }
};

} // namespace

TEST(FrameLoop, NothingScheduledInAFrameFiresBeforeTheNextOneWhateverThePhase) {
    const struct {
        const char* name;
        Source source;
    } cases[] = {{"input", Source::Input},
                 {"ui events", Source::UiEvents},
                 {"fixed update", Source::FixedUpdate},
                 {"update", Source::Update},
                 {"late update", Source::LateUpdate},
                 {"routine", Source::Routine},
                 {"delayed call", Source::DelayedCall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::World w;
        auto& front = w.engine.addSystem(std::make_unique<FrontPhases>());
        int step = 0;
        auto* p = w.empty().createObject("p").addComponent<ClockProbe>();
        p->source = c.source;
        p->step = &step;
        p->armStep = 4;
        front.probe = p;
        // Uses the outer `step`, the variable the probe points to, rather than a new one. Seven
        // steps go past the last expected firing, on step 6.
        for (step = 1; step <= 7; ++step)
            w.engine.step(0.02f);
        ASSERT_TRUE(p->done);
        // Scheduled on step 4, which reads frame 4 and 0.08 s in every phase.
        const struct {
            const char* what;
            Stamp got;
            int step;
            double time;
        } expected[] = {{"scheduled", p->scheduled, 4, 0.08},
                        {"next frame", p->nextFrame, 5, 0.10},
                        {"zero delay", p->zeroDelay, 5, 0.10},
                        {"0.04 s", p->timed, 6, 0.12}};
        // With frames of 0.02 s, the next-frame wait and the zero delay fire on step 5 at 0.10 s.
        // The 0.04 s wait is due at 0.08 + 0.04 = 0.12 s, which is step 6.
        for (const auto& e : expected) {
            EXPECT_EQ(e.got.step, e.step) << e.what;
            EXPECT_EQ(e.got.frame, uint64_t(e.step)) << e.what;
            EXPECT_NEAR(e.got.time, e.time, 1e-6) << e.what;
        }
    }
}
