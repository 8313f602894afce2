/*
 * Holds a point in the noise plane and samples it after each move.
 */
#include "game/cameras/Noise.h"

#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

Noise::Noise(float speed) : speed(speed) {
    const float x = skipper::Random::range(0.0f, 1.0f);
    const float y = skipper::Random::range(0.0f, 1.0f);
    seed = {x, y};
}

float Noise::Update() {
    seed += glm::vec2(1, 1) * speed * skipper::Time::deltaTime();
    // Stretches 0..1 onto -1..1: a sample of 0.75 gives 0.5.
    return 2 * skipper::Noise::perlin(seed.x, seed.y) - 1;
}
