#pragma once
// One mesh (or one of its sub-meshes) to draw in a view, with its material's values.
#include <cstdint>

#include <glm/glm.hpp>

namespace skipper {

struct DrawItem {
    uint32_t mesh = 0;         // id from RenderDevice::uploadMesh
    int subMesh = -1;          // -1: every sub-mesh
    glm::mat4 model{1.0f};     // object to world
    glm::vec4 color{1.0f};     // multiplies the vertex colors; alpha is used when transparent
    bool transparent = false;  // blended, drawn after every opaque item, back to front
    int order = 0;             // drawing order: lower first, before distance is considered
    bool lit = true;           // false: full color, no light or shade (a lantern, a sign)
    bool shadowOnly = false;   // outside the view, drawn only into the sun's shadow map
    // A sphere round it in the world: centre, radius (below 0: not known, so it may be anywhere).
    glm::vec4 bounds{0.0f, 0.0f, 0.0f, -1.0f};
};

}  // namespace skipper
