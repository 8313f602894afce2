#include "engine/core/Random.h"

#include <random>

namespace skipper {

namespace {
std::mt19937& engine() {
    static std::mt19937 e{std::random_device{}()};
    return e;
}
}  // namespace

int Random::range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(engine());
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    // Inclusive upper end: draw on a fine integer grid over [lo, hi].
    constexpr uint32_t steps = 1u << 24;
    uint32_t k = std::uniform_int_distribution<uint32_t>(0, steps)(engine());
    return lo + (hi - lo) * (float(k) / float(steps));
}

void Random::seed(uint32_t s) { engine().seed(s); }

}  // namespace skipper
