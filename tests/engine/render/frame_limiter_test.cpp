// Frame pacing with a fake clock: sleeping advances the clock.
#include "engine/render/frame_limiter.hpp"

#include <gtest/gtest.h>

namespace {

using eng::render::FrameLimiter;

// Checks frame pacing without real waiting: the limiter gets one function that reads a fake time
// and one that sleeps by moving it forward. Tests add a frame's cost to now, call wait() and look
// at the time passed. Both functions hold the clock's address, so the clock must stay in place
// while its limiter is used.
struct FakeClock {
    double now = 100;
    double slept = 0;
    FrameLimiter limiter() {
        return FrameLimiter([this] { return now; },
                            [this](double s) {
                                now += s;
                                slept += s;
                            });
    }
};

TEST(FrameLimiter, PacesFastFramesToTheTarget) {
    FakeClock clock;
    FrameLimiter l = clock.limiter();
    l.setTarget(60);
    l.wait(); // starts the schedule
    double start = clock.now;
    for (int i = 0; i < 60; ++i) {
        clock.now += 0.002; // a 2 ms frame
        l.wait();
    }
    // Sixty waits of 1/60 s make one second, the 2 ms of work included.
    EXPECT_NEAR(clock.now - start, 1.0, 1e-9);
}

TEST(FrameLimiter, LateFramesDoNotCauseACatchUpBurst) {
    FakeClock clock;
    FrameLimiter l = clock.limiter();
    l.setTarget(60);
    l.wait();
    clock.now += 0.1; // a 100 ms hitch
    // The hitch spans six frames, so the wait is overdue and sleeps nothing; the schedule then
    // restarts from here.
    EXPECT_EQ(l.wait(), 0);
    clock.now += 0.001;
    EXPECT_NEAR(l.wait(), 1.0 / 60 - 0.001, 1e-9) << "the next frame is paced again";
}

TEST(FrameLimiter, NoTargetNeverSleeps) {
    FakeClock clock;
    FrameLimiter l = clock.limiter();
    for (int fps : {0, -1}) {
        l.setTarget(fps);
        EXPECT_EQ(l.target(), 0);
        for (int i = 0; i < 5; ++i)
            l.wait();
    }
    EXPECT_EQ(clock.slept, 0);
}

} // namespace
