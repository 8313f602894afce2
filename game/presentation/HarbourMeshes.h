#pragma once
// The harbour's procedural meshes, registered as the shapes "quay" ({"size": [x, y, z]}),
// "bollard" ({"height", "radius"}), "lighthouse" ({"height"}) and "tree" ({"height"}).
#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

class HarbourMeshes {
public:
    // Sub-mesh numbers of the lighthouse.
    enum LighthousePart { LighthouseStructure = 0, LighthouseLantern = 1 };

    // A concrete quay whose top is at y = 0: x within ±size.x/2, y from -size.y to 0,
    // z within ±size.z/2. The seaward face is +z, with fenders and a yellow edge line.
    static skipper::MeshData quay(const glm::vec3& size = glm::vec3(30.0f, 3.0f, 10.0f));
    // Stands on y = 0: y within 0..height, x and z within ±radius.
    static skipper::MeshData bollard(float height = 0.8f, float radius = 0.22f);
    // Red and white tower on y = 0: y within 0..height, x and z within ±0.13 * height.
    // The lantern is its own sub-mesh so it can be drawn unlit.
    static skipper::MeshData lighthouse(float height = 14.0f);
    // A fir on y = 0: y within 0..height, its crown within ±0.3 * height; green and bark brown.
    static skipper::MeshData tree(float height = 8.0f);
};
