#pragma once
// Reading pixels of a rendered picture: a colour within a tolerance, and a pixel as a message shows it.
#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

namespace skipper::test {

// Red, green and blue each within `tolerance` (of 255) of the colour's 0..1 channels; alpha is not read.
inline bool near(glm::u8vec4 p, glm::vec3 c, int tolerance = 12) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(p[i]) - int(std::lround(c[i] * 255.0f))) > tolerance) return false;
    return true;
}
inline bool near(glm::u8vec4 p, glm::vec4 c, int tolerance = 12) { return near(p, glm::vec3(c), tolerance); }

inline std::string show(glm::u8vec4 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

}  // namespace skipper::test
