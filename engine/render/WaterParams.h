#pragma once
// What the device needs to draw the sea for one camera: the surface's colors and waves, and on
// the high setting the foam of the hulls moving on it (at most SeaParams::kMaxWakes, in the
// order given) and of the walls standing in it nearest the camera.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/RenderDevice.h"

namespace skipper {

class SeaSurface;
class ShoreFoam;
class Wake;

// Shore foam further than this from the camera (from the nearest part of its rectangle) is left
// out: the band is finer than a pixel there, and every shore sent costs each pixel of sea.
constexpr float kShoreFoamDistance = 250.0f;

SeaParams waterParams(const SeaSurface& sea, float time, const std::vector<const Wake*>& wakes,
                      const std::vector<const ShoreFoam*>& shores, glm::vec3 cameraPos);

}  // namespace skipper
