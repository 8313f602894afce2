#pragma once
// Which of a mesh renderer's draws a view needs: none when its bounds lie outside the view and
// outside the sun's shadow volume, its casters only when it lies in the volume alone, detail
// materials only near the eye, the
// mesh's far copy where it is small on screen, and one draw for the whole mesh when its sub-meshes share a
// material. Warns once of a material that is used but never defined.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

#include <glm/glm.hpp>

namespace skipper {

class MeshRenderer;
class RenderDevice;

class MeshVisibility {
public:
    struct View {
        const std::array<glm::vec4, 6>& frustum;
        // The sun's view of the shadow map, for casters outside the camera's view; null: none.
        const std::array<glm::vec4, 6>* shadowVolume;
        // Where detail materials are drawn around, or null for none; and how far.
        const glm::vec3* detailEye;
        float detailDistance;
        // Where the view is seen from, and how many pixels one unit at distance one spans there
        // (0: never the far copy of a mesh).
        glm::vec3 eye{0.0f};
        float pixelsPerUnit = 0.0f;
    };
    // A mesh is drawn as its far copy where the copy's cube spans at most this many pixels.
    static constexpr float kFarCellPixels = 1.5f;

    // Sends the renderer's draws to the device; false when it is culled (nothing of it drawn).
    // `generation`: the renderer's device generation, for the mesh's upload. Throws what the mesh
    // or the device throws.
    bool draw(MeshRenderer& renderer, RenderDevice& device, uint64_t generation, const View& view);

private:
    std::unordered_set<std::string> undefinedMaterials_;
};

}  // namespace skipper
