#pragma once
// Clocks of the frame loop. Game time is the scaled clock, real time the unscaled one.
#include <cstdint>

namespace eng {

struct Clock {
    double time = 0;         // game seconds since start
    double unscaledTime = 0; // real seconds since start
    float deltaTime = 0;     // game dt of this frame (fixed dt inside fixed steps)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maxDeltaTime = 1.f / 3.f; // real dt is clamped to this
    int maxFixedSteps = 8;
    uint64_t frameCount = 0;
    double fixedTime = 0;
    bool inFixedStep = false;
};

/// Static reads of the running engine's clock, as the game code uses them.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    /// s >= 0; 0 stops game time, fixed steps and game-time waits. Read back at once.
    static void setTimeScale(float s);
    static uint64_t frameCount();
};

} // namespace eng
