#pragma once
// Procedural meshes for the harbour, the ferry and the cars: nothing is loaded from files.
//
// Every shape is built in its own axes (x right, y up, z forward; the bow or bonnet points to +z)
// and documents the box it fills, so objects can be placed without measuring. Composite shapes
// carry a livery in their vertex colours and split into sub-meshes, one per material slot.
// Bad sizes (zero, negative, not finite, too few segments) throw std::invalid_argument naming the
// shape and the parameter.
#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace skipper {

enum class CarStyle { Sedan, Hatchback, Suv, Pickup, Van };

// Measurements of a car shape, for placing wheels and colliders to match the picture.
struct CarDimensions {
    float length = 0.0f;       // z, bumper to bumper
    float width = 0.0f;        // x, outside of the wheels
    float height = 0.0f;       // y, ground to roof
    float wheelRadius = 0.0f;
    float wheelWidth = 0.0f;
    float wheelBase = 0.0f;    // z distance between the axles, centred on the origin
    float track = 0.0f;        // x distance between the wheel centres
};

struct FerryDimensions {
    float length = 40.0f;      // z
    float beam = 12.0f;        // x, widest at the deck edge
    float freeboard = 2.0f;    // the car deck's height above the waterline (y = 0)
    float draft = 2.0f;        // the keel's depth below the waterline
};

class MeshFactory {
public:
    // Sub-mesh numbers of the composite shapes.
    enum FerryPart { FerryHull = 0, FerryDeck = 1, FerrySuperstructure = 2 };
    enum CarPart { CarPaint = 0, CarGlass = 1, CarTrim = 2 };
    enum LighthousePart { LighthouseStructure = 0, LighthouseLantern = 1 };

    // Centred on the origin: fills ±size/2.
    static MeshData box(const glm::vec3& size = glm::vec3(1.0f));
    // Axis y, centred: x and z within ±radius (reaching it when segments is a multiple of 4),
    // y within ±height/2.
    static MeshData cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Flat grid at y = 0 facing up: x within ±size.x/2, z within ±size.y/2;
    // (cells.x + 1) * (cells.y + 1) vertices.
    static MeshData plane(const glm::vec2& size, const glm::ivec2& cells = glm::ivec2(1));
    // A ramp filling the same box as box(size): the slope rises from the bottom edge at -z to the
    // top edge at +z.
    static MeshData wedge(const glm::vec3& size = glm::vec3(1.0f));

    // A double-ended car ferry: hull, open car deck at y = freeboard, a superstructure along the
    // starboard (+x) side with the wheelhouse and funnel. x within ±beam/2, z within ±length/2,
    // y from -draft up to the mast top (ferryHeight()).
    static MeshData ferryHull(const FerryDimensions& dimensions = {});
    static float ferryHeight(const FerryDimensions& dimensions = {});

    // A car standing on y = 0 with its bonnet to +z: x within ±width/2, y within 0..height,
    // z within ±length/2 (see carDimensions). Without wheels the body floats at the same height,
    // ready for wheels placed as their own objects.
    static MeshData car(CarStyle style, const glm::vec4& paint, bool withWheels = true);
    static CarDimensions carDimensions(CarStyle style);
    static const char* carStyleName(CarStyle style);

    // Axis x, centred: x within ±width/2, y and z within ±radius (reaching it when segments is a
    // multiple of 4). Dark tyre, light hub.
    static MeshData wheel(float radius = 0.35f, float width = 0.22f, int segments = 20);

    // A concrete quay whose top is at y = 0: x within ±size.x/2, y from -size.y to 0,
    // z within ±size.z/2. The seaward face is +z, with fenders and a yellow edge line.
    static MeshData quay(const glm::vec3& size = glm::vec3(30.0f, 3.0f, 10.0f));
    // Stands on y = 0: y within 0..height, x and z within ±radius.
    static MeshData bollard(float height = 0.8f, float radius = 0.22f);
    // Red and white tower on y = 0: y within 0..height, x and z within ±0.13 * height.
    // The lantern is its own sub-mesh so it can be drawn unlit.
    static MeshData lighthouse(float height = 14.0f);
};

}  // namespace skipper
