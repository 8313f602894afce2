#pragma once
// The sun's view for a camera's shadow map: an orthographic box around the part of the camera's
// view nearer than `distance`, reaching back toward the sun so tall things outside it still cast.
// The box moves in whole texels, so shadow edges do not crawl as the camera moves.
#include <glm/glm.hpp>

#include "engine/render/RenderDevice.h"

namespace skipper {

ShadowParams fitShadow(const glm::mat4& view, const glm::mat4& projection, float nearClip, float farClip,
                       float distance, glm::vec3 lightDir, int mapSize);

}  // namespace skipper
