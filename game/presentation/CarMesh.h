#pragma once
// The cars' procedural meshes and their wheels, registered as the shapes "car" ({"shape": "car",
// "style": "suv", "paint": [r, g, b, a], "wheels": true}) and "wheel" ({"radius", "width",
// "segments"}).
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshData.h"

enum class CarStyle { Sedan, Hatchback, Suv, Pickup, Van };

// Measurements of a car shape, for placing wheels and colliders to match the picture.
struct CarDimensions {
    float length = 0.0f;  // z, bumper to bumper
    float width = 0.0f;   // x, outside of the wheels
    float height = 0.0f;  // y, ground to roof
    float wheelRadius = 0.0f;
    float wheelWidth = 0.0f;
    float wheelBase = 0.0f;  // z distance between the axles, centred on the origin
    float track = 0.0f;      // x distance between the wheel centres
};

class CarMesh {
public:
    // Defines the car and wheel shapes scenes name ("car", "wheel"); part of the game's start-up list.
    static void defineShapes();
    // Sub-mesh numbers.
    enum Part { Paint = 0, Glass = 1, Trim = 2 };

    // A car standing on y = 0 with its bonnet to +z: x within ±width/2, y within 0..height,
    // z within ±length/2 (see dimensions). Without wheels the body floats at the same height,
    // ready for wheels placed as their own objects.
    static skipper::MeshData build(CarStyle style, const glm::vec4& paint, bool withWheels = true);
    static CarDimensions dimensions(CarStyle style);
    static const char* styleName(CarStyle style);
    // The shared mesh scene files name {"shape": "car", ...}.
    static std::shared_ptr<const skipper::Mesh> shared(CarStyle style, const glm::vec4& paint, bool wheels = true);

    // Axis x, centred: x within ±width/2, y and z within ±radius (reaching it when segments is a
    // multiple of 4). Dark tyre, light hub.
    static skipper::MeshData wheel(float radius = 0.35f, float width = 0.22f, int segments = 20);
};
