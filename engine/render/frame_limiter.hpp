#pragma once
// Paces frames to a target rate by sleeping after present. A late frame moves the schedule
// on instead of rushing the next frames to catch up.
#include <functional>

namespace eng::render {

class FrameLimiter {
public:
    using Now = std::function<double()>;       // seconds
    using Sleep = std::function<void(double)>; // seconds
    FrameLimiter();
    FrameLimiter(Now now, Sleep sleep);

    /// Frames per second; 0 or less: no limit.
    void setTarget(int fps);
    int target() const { return fps_; }
    /// Waits until the next frame is due; returns the seconds waited.
    double wait();

private:
    Now now_;
    Sleep sleep_;
    int fps_ = 0;
    double next_ = -1;
};

} // namespace eng::render
