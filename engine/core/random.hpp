#pragma once
// The one random source of the engine, seedable for reproducible runs.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void seed(uint64_t s);
    /// Integer in [a, b): b is excluded; returns a when b <= a.
    static int Range(int a, int b);
    /// Float in [a, b]: both ends included.
    static float Range(float a, float b);
    /// Float in [0, 1].
    static float value();

private:
    static std::mt19937_64& engine();
};

} // namespace eng
