#pragma once
// Draws a mesh at its object's pose, sub-mesh i with materials[i]. Sub-meshes past the end of the
// list take the last material; with no materials at all the mesh shows its own vertex colors,
// lit (Material::fallback). Materials are shared (see Material.h).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace skipper {

class Material;
class Mesh;

class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;

    // The material sub-mesh i is drawn with (never null).
    const std::shared_ptr<Material>& materialFor(size_t subMesh) const;

    ~MeshRenderer() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace skipper
