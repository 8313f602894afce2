/*
 * Decides from a bounding sphere whether the mesh is seen, only casts a shadow or is culled, then
 * goes through its materials and sends the draws. Distances are taken to the sphere's surface, so
 * they are negative when the eye is inside it. The set of reported material names lasts from call
 * to call.
 */
#include "engine/render/MeshVisibility.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"

namespace skipper {

bool MeshVisibility::draw(MeshRenderer& r, RenderDevice& d, uint64_t generation, const View& view) {
    const Mesh& mesh = *r.mesh;
    const glm::mat4 model = r.transform().localToWorld();
    // The lengths of the matrix columns are the scales of the axes. Taking the largest keeps the
    // sphere around an unevenly scaled mesh: scales 1, 3, 2 multiply the radius by 3.
    const float scale = std::max(
        {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.bounds().centre(), 1.0f));
    const float radius = mesh.boundingRadius() * scale;
    bool shadowOnly = false;
    if (sphereOutside(view.frustum, centre, radius)) {
        if (!view.shadowVolume || sphereOutside(*view.shadowVolume, centre, radius)) return false;
        shadowOnly = true;
    }
    const bool detailNear = view.detailEye && glm::distance(*view.detailEye, centre) - radius < view.detailDistance;
    const float distance = glm::distance(view.eye, centre) - radius;
    // The cube's size on screen is its scaled size times pixelsPerUnit over distance, multiplied
    // out here to avoid dividing. A cube of 0.5 at scale 1 and 1000 pixels per unit gives 500 <=
    // 1.5 * distance, so the far copy starts at about 333 units.
    const bool far = view.pixelsPerUnit > 0.0f && distance > 0.0f &&
                     mesh.farCell() * scale * view.pixelsPerUnit <= kFarCellPixels * distance;
    uint32_t id = 0;  // uploaded once something of it is drawn: detail alone waits for high
    const size_t subs = mesh.subMeshCount();
    // One draw for the whole mesh when every sub-mesh has the same material.
    bool oneMaterial = true;
    // Compares pointers: two material objects with equal contents still get separate draws.
    for (size_t s = 1; s < subs && oneMaterial; ++s) oneMaterial = r.materialFor(s) == r.materialFor(0);
    for (size_t s = 0; s < (oneMaterial ? 1 : subs); ++s) {
        const Material& m = *r.materialFor(s);
        // insert reports true only for a new name, which limits the warning to once per name.
        if (!m.defined && undefinedMaterials_.insert(m.name).second)
            Log::warning("material \"" + m.name + "\" is used by " + r.describe() + " but never defined");
        if (m.detail && (!detailNear || shadowOnly)) continue;
        if (!id) id = far ? mesh.farDeviceMesh(d, generation) : mesh.deviceMesh(d, generation);
        DrawItem item;
        item.mesh = id;
        // -1 stands for the whole mesh.
        item.subMesh = oneMaterial ? -1 : int(s);
        item.model = model;
        item.color = {m.color.r, m.color.g, m.color.b, m.color.a};
        item.transparent = m.transparent;
        item.order = m.order;
        item.lit = m.lit;
        item.shadowOnly = shadowOnly;
        item.bounds = glm::vec4(centre, radius);
        // Glass, lanterns and the like cast no shadow; nothing outside the view needs them.
        if (shadowOnly && (m.transparent || !m.lit)) continue;
        d.draw(item);
    }
    // True means the bounds passed, even if every material was skipped above.
    return true;
}

}  // namespace skipper
