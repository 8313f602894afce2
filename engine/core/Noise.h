#pragma once

namespace skipper {

class Noise {
public:
    // Two-dimensional Perlin noise rescaled to 0..1.
    static float perlin(float x, float y);
};

}  // namespace skipper
