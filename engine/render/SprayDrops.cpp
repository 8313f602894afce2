/*
 * Draws a spray's drops as separate transparent discs for one camera. The disc mesh is made on the
 * first draw and reused; size, opacity and facing are worked out anew for each drop from its age
 * and the camera's position.
 */
#include "engine/render/SprayDrops.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/DrawItem.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Spray.h"

namespace skipper {

namespace {
glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

void SprayDrops::draw(const Spray& spray, RenderDevice& d, uint64_t generation, const ViewParams& view,
                      glm::vec3 cameraPos) {
    // One unit across, so scaling it by a drop's size gives the drop's width directly.
    if (!dropMesh_) dropMesh_ = Mesh::fromData(MeshFactory::cylinder(0.5f, 0.01f, 8));
    const uint32_t mesh = dropMesh_->deviceMesh(d, generation);
    // Lit as the foam is: white water in the sun's and the sky's light.
    const glm::vec3 light = glm::min(view.light.ambient + view.light.color * 0.55f, glm::vec3(1.0f));
    const glm::vec4 base = rgba(spray.color);
    for (const Spray::Drop& drop : spray.drops()) {
        // The floor on life avoids dividing by zero.
        const float t = std::clamp(drop.age / std::max(drop.life, 1e-3f), 0.0f, 1.0f);
        // The disc's axis toward the camera.
        glm::vec3 toCamera = cameraPos - drop.position;
        const float far = glm::length(toCamera);
        // A drop at the camera itself, or with a broken position, has no usable direction.
        if (!(far > 1e-3f) || !std::isfinite(far)) continue;
        toCamera /= far;
        glm::vec3 across = glm::cross(glm::vec3(0, 1, 0), toCamera);
        // Seen from straight above or below, the cross product vanishes, so a fixed sideways axis
        // stands in.
        across = glm::length(across) > 1e-3f ? glm::normalize(across) : glm::vec3(1, 0, 0);
        const glm::vec3 up = glm::cross(toCamera, across);
        const float size = drop.size * (1.0f + 0.8f * t);  // spreading as it thins
        glm::mat4 model(1.0f);
        model[0] = glm::vec4(across * size, 0);
        model[1] = glm::vec4(toCamera * size, 0);
        model[2] = glm::vec4(up * size, 0);
        model[3] = glm::vec4(drop.position, 1);
        DrawItem item;
        item.mesh = mesh;
        item.model = model;
        // Fades slowly at first: halfway through its life a drop keeps 1 - 0.25 = 75% of its
        // opacity.
        item.color = glm::vec4(glm::vec3(base) * light, base.a * (1.0f - t * t));
        item.transparent = true;
        // The light is already multiplied into the color, so lighting here would count it twice.
        item.lit = false;
        d.draw(item);
    }
}

}  // namespace skipper
