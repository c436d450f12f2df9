/*
 * Keeps a due time for the next frame and sleeps until then, using a clock and a sleep function
 * that the caller may supply.
 */
#include "engine/render/frame_limiter.hpp"

#include <chrono>
#include <thread>

namespace eng::render {

namespace {
double steadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
void sleepFor(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}
} // namespace

FrameLimiter::FrameLimiter() : FrameLimiter(steadyNow, sleepFor) {}
FrameLimiter::FrameLimiter(Now now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

void FrameLimiter::setTarget(int fps) {
    fps_ = fps > 0 ? fps : 0;
    next_ = -1;
}

double FrameLimiter::wait() {
    if (fps_ <= 0) return 0;
    double period = 1.0 / fps_;
    double t = now_();
    if (next_ < 0 || t - next_ > period) {
        // First frame, or more than a frame late: start the schedule again from now.
        next_ = t + period;
        return 0;
    }
    double waited = 0;
    if (t < next_) {
        waited = next_ - t;
        sleep_(waited);
    }
    // Stepping from the due time, not from now, keeps small delays from adding up: at 50 fps, due
    // at 1.00 and called at 1.01, the next frame is due at 1.02 and not 1.03.
    next_ += period;
    return waited;
}

} // namespace eng::render
