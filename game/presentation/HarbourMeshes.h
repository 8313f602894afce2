#pragma once
// The harbour's procedural meshes, registered as the shapes "quay" ({"size": [x, y, z]}),
// "bollard" ({"height", "radius"}), "lighthouse" ({"height"}), "tree" ({"height"}), and the high
// setting's detail: "windowPanes" ({"size", "panes", "backing"}) and "tyreTracks" ({"length",
// "gauge", "width", "ground"}).
#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

class HarbourMeshes {
public:
    // Defines the harbour shapes scenes name ("quay", "bollard", ...); part of the game's start-up list.
    static void defineShapes();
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

    // A grid of panes.x by panes.y window panes facing +z, centred on the origin, 12 mm in front of
    // z = 0 within ±size/2; with `backing`, over a dark frame of its own 6 mm out that fills ±size/2.
    static skipper::MeshData windowPanes(glm::vec2 size = {6.0f, 2.0f}, glm::ivec2 panes = {4, 1},
                                         bool backing = false);
    // Two worn strips where cars' wheels run, lying 1 cm above y = 0, from z = 0 (worn darkest)
    // back to z = -length, where they fade into `ground`: x within ±(gauge + width)/2.
    static skipper::MeshData tyreTracks(float length = 24.0f, float gauge = 1.7f, float width = 0.5f,
                                        const glm::vec4& ground = {0.62f, 0.61f, 0.58f, 1.0f});
};
