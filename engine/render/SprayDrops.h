#pragma once
// Draws a Spray's drops for one view: each a small disc turned to face the camera, lit as the
// foam is, spreading and fading as it ages. Keeps the disc's mesh.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/render/RenderDevice.h"

namespace skipper {

class Mesh;
class Spray;

class SprayDrops {
public:
    // `generation`: the renderer's device generation, so the disc is made again on a new device.
    void draw(const Spray& spray, RenderDevice& device, uint64_t generation, const ViewParams& view,
              glm::vec3 cameraPos);

private:
    std::shared_ptr<const Mesh> dropMesh_;  // a flat disc, turned to face each camera
};

}  // namespace skipper
