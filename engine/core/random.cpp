/*
 * Draws ints and floats from one shared generator with a fixed starting seed, so each draw shifts
 * the ones after it.
 */
#include "engine/core/random.hpp"

namespace eng {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e(0x5eed);
    return e;
}

void Random::seed(uint64_t s) {
    engine().seed(s);
}

int Random::Range(int a, int b) {
    // Also keeps span from being zero in the modulo below.
    if (b <= a) return a;
    // Uniform without the distribution objects' implementation-defined sequences.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(engine()() % span));
}

float Random::Range(float a, float b) {
    double u = double(engine()() >> 11) * (1.0 / 9007199254740991.0); // [0, 1]
    return float(a + (b - a) * u);
}

float Random::value() {
    return Range(0.f, 1.f);
}

} // namespace eng
