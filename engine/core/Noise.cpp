#include "engine/core/Noise.h"

#include <glm/glm.hpp>
#include <glm/gtc/noise.hpp>

namespace skipper {

float Noise::perlin(float x, float y) {
    // glm's Perlin noise lies in about -1..1.
    return glm::clamp(glm::perlin(glm::vec2(x, y)) * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace skipper
