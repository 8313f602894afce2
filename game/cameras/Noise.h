#pragma once
// A smooth random signal between -1 and 1 that moves at a given speed: a point wandering
// diagonally through two-dimensional Perlin noise from a random start.
#include <glm/vec2.hpp>

class Noise {
public:
    glm::vec2 seed;
    float speed;

    explicit Noise(float speed);
    // Advances by this frame's game time and returns the value there.
    float Update();
};
