/*
 * Each frame the two noise layers of each axis are scaled by their radii, summed and added to the
 * position recorded at start.
 */
#include "game/cameras/CameraShake.h"

#include "engine/reflect/TypeRegistry.h"

void CameraShake::onStart() {
    myTransform = &transform();
    initPos = myTransform->position();
    // The speeds are copied into the noise sources here, so a later change to them has no effect,
    // while the radii are read every frame.
    noiseBigX.emplace(bigSpeed);
    noiseBigY.emplace(bigSpeed);
    noiseSmallX.emplace(smallSpeed);
    noiseSmallY.emplace(smallSpeed);
}

void CameraShake::onFrame() {
    const float bx = noiseBigX->Update();
    const float sx = noiseSmallX->Update();
    const float by = noiseBigY->Update();
    const float sy = noiseSmallY->Update();
    myTransform->setPosition(initPos +
                             glm::vec3(bx * bigRadius + sx * smallRadius, by * bigRadius + sy * smallRadius, 0));
}

SKIPPER_TYPE(CameraShake, "CameraShake") {
    type.base<skipper::Behaviour>();
    type.field("bigRadius", &CameraShake::bigRadius);
    type.field("bigSpeed", &CameraShake::bigSpeed);
    type.field("smallRadius", &CameraShake::smallRadius);
    type.field("smallSpeed", &CameraShake::smallSpeed);
}
