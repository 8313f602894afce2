/*
 * Moves its object horizontally with two separate noise sources, which onStart must create before
 * onFrame uses them.
 */
#include "game/presentation/RainFront.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

void RainFront::onStart() {
    centre = transform().position();
    wanderX.emplace(speed);
    wanderZ.emplace(speed);
}

void RainFront::onFrame() {
    const float dx = wanderX->Update(), dz = wanderZ->Update();
    // Measured from the fixed start, so offsets never add up.
    transform().setPosition(centre + glm::vec3(dx, 0, dz) * range);
}

SKIPPER_TYPE(RainFront, "RainFront") {
    type.base<skipper::Behaviour>();
    type.field("range", &RainFront::range);
    type.field("speed", &RainFront::speed);
}
