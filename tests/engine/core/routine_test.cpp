/*
 * Drives coroutines started on a Probe and counts frames to pin down when each kind of wait
 * resumes and what ends a routine early. A test builds a World, gets an owner from makeOwner,
 * starts routines on it and steps the engine by hand. Routines report through a log or a counter
 * held by reference, so expected counts include the first step, which runs inside StartRoutine.
 */
#include "probe.hpp"

#include <gtest/gtest.h>

namespace {

// These coroutines are members, so their frames hold a pointer to the Waits and not a copy. The
// object has to outlive the last step of any routine made from it.
struct Waits {
    std::vector<std::string> log;
    eng::Routine gameWait(float t) {
        co_await eng::Seconds(t);
        log.push_back("game");
    }
    eng::Routine realWait(float t) {
        co_await eng::RealSeconds(t);
        log.push_back("real");
    }
    eng::Routine frames(int n) {
        log.push_back("first step");
        co_await eng::Frames(n);
        log.push_back("frames");
    }
    eng::Routine child() {
        co_await eng::NextFrame();
        log.push_back("child");
    }
    eng::Routine parent() {
        co_await child();
        log.push_back("parent");
    }
    // The counter is held by reference and has to outlive the last step. The loop has no end of
    // its own, so a stop, a deactivation or the owner's destruction must end it.
    eng::Routine forever(int& ticks) {
        for (;;) {
            ++ticks;
            co_await eng::NextFrame();
        }
    }
};

// Activates a new empty scene on each call, in place of the one before, so a test calls it once
// for a World.
eng::Component& makeOwner(test::World& w, const std::string& name = "owner") {
    return *w.empty().createObject(name).addComponent<test::Probe>();
}

} // namespace

TEST(Routines, FirstStepRunsInsideStart) {
    test::World w;
    Waits r;
    auto& owner = makeOwner(w);
    auto h = owner.StartRoutine(r.frames(2));
    EXPECT_EQ(r.log, std::vector<std::string>{"first step"});
    EXPECT_TRUE(h.running());
    w.frames(1);
    EXPECT_EQ(r.log.size(), 1u);
    w.frames(1);
    EXPECT_EQ(r.log.back(), "frames");
    EXPECT_FALSE(h.running());
}

TEST(Routines, TimeScaleZeroFreezesGameWaitsButNotRealOnesOrFrames) {
    test::World w;
    Waits r;
    auto& owner = makeOwner(w);
    eng::Time::setTimeScale(0);
    owner.StartRoutine(r.gameWait(0.05f));
    owner.StartRoutine(r.realWait(0.05f));
    int ticks = 0;
    owner.StartRoutine(r.forever(ticks));
    w.frames(10);
    EXPECT_EQ(r.log, std::vector<std::string>{"real"});
    // One tick inside StartRoutine and one in each of the 10 frames; NextFrame does not heed the
    // time scale.
    EXPECT_EQ(ticks, 11);
    eng::Time::setTimeScale(1);
    w.frames(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"real", "game"}));
}

TEST(Routines, SecondsResumeOnAFrameAfterTheWaitHasPassed) {
    struct Case {
        float wait;
        int framesToResume;
    };
    // With frames of 0.02 a wait ends on the first frame whose summed time reaches it: 0.033 needs
    // two (0.04) and 0.1 needs five. A wait of 0 still costs one frame, since it does not resume
    // in the step that awaited.
    for (Case c : {Case{0.f, 1}, Case{0.01f, 1}, Case{0.02f, 1}, Case{0.033f, 2}, Case{0.1f, 5}}) {
        test::World w;
        Waits r;
        auto& owner = makeOwner(w);
        owner.StartRoutine(r.gameWait(c.wait));
        int n = 0;
        while (r.log.empty() && n < 20) {
            w.frames(1);
            ++n;
        }
        EXPECT_EQ(n, c.framesToResume) << "wait " << c.wait;
    }
}

TEST(Routines, ARoutineCanAwaitAnother) {
    test::World w;
    Waits r;
    auto& owner = makeOwner(w);
    owner.StartRoutine(r.parent());
    w.frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"child", "parent"}));

    // Awaiting a handle of a routine started separately.
    Waits r2;
    auto slow = owner.StartRoutine(r2.gameWait(0.1f));
    // The closure has a name because its captures live in it and not in the coroutine frame; a
    // temporary would be gone when the routine resumes.
    auto waiter = [&]() -> eng::Routine {
        co_await slow;
        r2.log.push_back("after");
    };
    owner.StartRoutine(waiter());
    w.frames(6);
    EXPECT_EQ(r2.log, (std::vector<std::string>{"game", "after"}));
}

TEST(Routines, StopOneStopAllAndDeactivation) {
    test::World w;
    Waits r;
    auto& owner = makeOwner(w);
    int a = 0, b = 0;
    auto ha = owner.StartRoutine(r.forever(a));
    owner.StartRoutine(r.forever(b));
    owner.StopRoutine(ha);
    owner.StopRoutine(ha); // already stopped: no-op
    w.frames(2);
    // a keeps its tick from the start; b has that one and two more.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    owner.StopAllRoutines();
    w.frames(2);
    EXPECT_EQ(b, 3);

    int c = 0;
    owner.StartRoutine(r.forever(c));
    owner.gameObject().SetActive(false);
    owner.gameObject().SetActive(true);
    w.frames(3);
    EXPECT_EQ(c, 1); // deactivation ended it for good
}

TEST(Routines, DisablingTheComponentDoesNotStopThem) {
    test::World w;
    Waits r;
    auto& owner = makeOwner(w);
    int ticks = 0;
    owner.StartRoutine(r.forever(ticks));
    static_cast<test::Probe&>(owner).setEnabled(false);
    w.frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
    test::World w;
    Waits r;
    auto& owner = makeOwner(w);
    owner.gameObject().SetActive(false);
    int before = eng::Log::errorCount();
    auto old = eng::Log::setSink(nullptr);
    auto h = owner.StartRoutine(r.frames(1));
    eng::Log::setSink(old);
    EXPECT_FALSE(h.valid());
    // The body never began: calling r.frames only makes the routine, and its first line waits for
    // a start that succeeds.
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(eng::Log::errorCount(), before + 1);
}

TEST(Routines, ARoutineThatDeactivatesItsOwnObjectFinishesItsStep) {
    test::World w;
    auto& owner = makeOwner(w);
    std::vector<std::string> log;
    auto body = [&]() -> eng::Routine {
        owner.gameObject().SetActive(false);
        log.push_back("still running");
        co_await eng::NextFrame();
        log.push_back("never");
    };
    owner.StartRoutine(body());
    w.frames(2);
    EXPECT_EQ(log, std::vector<std::string>{"still running"});
}

TEST(Routines, UntilPollsFromTheNextFrameAndEndOfFrameRunsAfterLateUpdate) {
    test::World w;
    auto& owner = makeOwner(w);
    bool flag = true;
    int resumedAt = -1;
    auto body = [&]() -> eng::Routine {
        co_await eng::Until([&] { return flag; });
        resumedAt = int(eng::Time::frameCount());
    };
    owner.StartRoutine(body());
    EXPECT_EQ(resumedAt, -1); // never in the frame of the await
    w.frames(1);
    EXPECT_EQ(resumedAt, 1);

    std::vector<eng::FramePhase> at;
    auto eof = [&]() -> eng::Routine {
        co_await eng::EndOfFrame();
        at.push_back(eng::FramePhase::EndOfFrame);
    };
    eng::FramePhase current{};
    w.engine.setPhaseObserver([&](eng::FramePhase p) { current = p; });
    owner.StartRoutine(eof());
    w.frames(1);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(current, eng::FramePhase::Cleanup);
}

TEST(Routines, DestroyedOwnerDropsItsRoutinesSafely) {
    test::World w;
    Waits r;
    auto& owner = makeOwner(w);
    int ticks = 0;
    owner.StartRoutine(r.forever(ticks));
    eng::Destroy(owner.gameObject());
    w.frames(3);
    // Destroy is not immediate for routines: one tick at the start, one in the first frame, none
    // after.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(w.engine.routines().count(), 0u);
}
