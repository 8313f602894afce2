/*
 * Fits an orthographic light box around the near slice of a camera's view. The slice's corners are
 * taken back to world space, wrapped in a sphere, and the light's view is built around that sphere
 * and then shifted to whole texels.
 */
#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace skipper {

// `lightDir` is the way the light travels and should be of unit length, as it is scaled by `reach`
// and its y is compared with 0.99.
ShadowParams fitShadow(const glm::mat4& view, const glm::mat4& projection, float nearClip, float farClip,
                       float distance, glm::vec3 lightDir, int mapSize) {
    const glm::mat4 toWorld = glm::inverse(projection * view);
    // The depth in clip space (-1..1) of a view distance, from the projection itself.
    auto ndcZ = [&](float d) {
        const glm::vec4 c = projection * glm::vec4(0, 0, d, 1);
        return c.z / c.w;
    };
    // A shadow distance beyond the far plane is cut to it.
    const float zNear = ndcZ(nearClip), zFar = ndcZ(std::min(distance, farClip));
    glm::vec3 corners[8];
    glm::vec3 centre(0.0f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 w = toWorld * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? zFar : zNear, 1);
        // Unprojected points need the divide by w to become positions.
        corners[i] = glm::vec3(w) / w.w;
        centre += corners[i] / 8.0f;
    }
    float radius = 1.0f;
    for (const auto& c : corners) radius = std::max(radius, glm::distance(c, centre));
    // A sphere's size does not change as the camera turns, and rounding up absorbs small float
    // differences that would make the texel size flicker.
    radius = std::ceil(radius);
    // With the eye this far back, the sphere fills depths 120 to 120 + 2 * radius, and casters up
    // to 120 units in front of it still fit.
    const float reach = radius + 120.0f;
    // Looking almost straight down, the y axis would be parallel to the view and lookAt would have
    // no sideways direction.
    const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAtLH(centre - lightDir * reach, centre, up);
    glm::mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, reach + radius);
    glm::vec4 origin = lightProj * lightView * glm::vec4(0, 0, 0, 1);
    const float half = float(mapSize) * 0.5f;
    // The world origin is rounded to a texel: with a 2048 map, 0.30025 * 1024 = 307.456 becomes
    // 307, so the box shifts by about -0.00045.
    const glm::vec2 snapped = glm::round(glm::vec2(origin) * half) / half;
    lightProj[3][0] += snapped.x - origin.x;
    lightProj[3][1] += snapped.y - origin.y;
    ShadowParams shadow;
    shadow.enabled = true;
    shadow.lightViewProj = lightProj * lightView;
    shadow.mapSize = mapSize;
    shadow.texelWorld = 2.0f * radius / float(mapSize);
    return shadow;
}

}  // namespace skipper
