#pragma once
// A rain front wandering over the sea: its object drifts on smooth noise within `range` of where
// it started, on game time (it waits while the game is paused).
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "game/cameras/Noise.h"

class RainFront : public skipper::Behaviour {
public:
    float range = 250;    // how far it wanders from its start along x and z
    float speed = 0.02f;  // of the wandering

    void onStart() override;
    void onFrame() override;

private:
    glm::vec3 centre{0};
    std::optional<Noise> wanderX, wanderZ;
};
