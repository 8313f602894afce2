#pragma once
// A view volume as six planes, and whether a sphere or a box lies wholly outside it: what the
// renderer and the device cull by.
#include <array>

#include <glm/glm.hpp>

namespace skipper {

// The six planes of a view volume, pointing inward (ax + by + cz + d >= 0 inside).
inline std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    std::array<glm::vec4, 6> p{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                               row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

inline bool sphereOutside(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
}

// An axis-aligned box from `lo` to `hi`: outside when its corner farthest along some plane's
// normal is still behind that plane.
inline bool boxOutside(const std::array<glm::vec4, 6>& planes, const glm::vec3& lo, const glm::vec3& hi) {
    for (const auto& p : planes) {
        const glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0) return true;
    }
    return false;
}

}  // namespace skipper
