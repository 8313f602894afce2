#pragma once
// Sways its object around where it started, across the world's x-y plane: a large slow layer of
// noise plus a small fast one. The position is set, not added, so the centre never drifts.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/cameras/Noise.h"

class CameraShake : public skipper::Behaviour {
public:
    float bigRadius = 3;
    float bigSpeed = 0.5f;
    float smallRadius = 0.5f;
    float smallSpeed = 2;

    void onStart() override;
    void onFrame() override;

private:
    skipper::Handle<skipper::Transform> myTransform;
    glm::vec3 initPos{0};
    // Made at start, each with its own random seed.
    std::optional<Noise> noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;
};
