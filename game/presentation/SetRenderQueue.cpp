/*
 * Writes drawing orders into the materials of the MeshRenderer on its own object, and does nothing
 * if there is no renderer or no first material.
 */
#include "game/presentation/SetRenderQueue.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void SetRenderQueue::onStart() {
    skipper::MeshRenderer* renderer = owner().findComponent<skipper::MeshRenderer>();
    // A renderer without materials draws with the engine's shared fallback, which is not ours to change.
    if (!renderer || renderer->materials.empty() || !renderer->materials[0]) return;
    auto& materials = renderer->materials;
    materials[0]->order = queue;
    // Runs after the line above so that queues[0] wins. The shorter list sets the limit: two
    // orders for three materials leave the third unchanged.
    for (size_t i = 0; i < std::min(queues.size(), materials.size()); ++i)
        if (materials[i]) materials[i]->order = queues[i];
}

SKIPPER_TYPE(SetRenderQueue, "SetRenderQueue") {
    type.base<skipper::Behaviour>();
    type.field("queue", &SetRenderQueue::queue);
    type.field("queues", &SetRenderQueue::queues);
}
