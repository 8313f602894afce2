/*
 * Keeps the component known to the Renderer while it is enabled, and chooses the material for each
 * of its sub-meshes. The destructor removes it as well, so the Renderer is told even when no
 * disable came first.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace skipper {

const std::shared_ptr<Material>& MeshRenderer::materialFor(size_t subMesh) const {
    if (materials.empty()) return Material::fallback();
    // With two materials, sub-mesh 5 takes min(5, 1), the last one; the empty check above keeps
    // size() - 1 from wrapping round.
    const auto& m = materials[std::min(subMesh, materials.size() - 1)];
    return m ? m : Material::fallback();
}

MeshRenderer::~MeshRenderer() { Renderer::instance().remove(this); }
void MeshRenderer::onEnable() { Renderer::instance().add(this); }
void MeshRenderer::onDisable() { Renderer::instance().remove(this); }

}  // namespace skipper

SKIPPER_TYPE(skipper::MeshRenderer, "MeshRenderer") {
    using skipper::MeshRenderer;
    type.base<skipper::Behaviour>();
    type.field("mesh", &MeshRenderer::mesh);
    type.field("materials", &MeshRenderer::materials);
}
