#pragma once
#include <cstdint>

namespace skipper {

// The engine's uniform random source; seedable for tests and `--seed`.
class Random {
public:
    // Whole numbers from lo to hi - 1; lo when hi <= lo.
    static int range(int lo, int hiExclusive);
    // Inclusive at both ends.
    static float range(float lo, float hi);
    static float value() { return range(0.0f, 1.0f); }
    static void seed(uint32_t s);
};

}  // namespace skipper
