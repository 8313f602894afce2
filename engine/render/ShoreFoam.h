#pragma once
// Foam where the sea laps at something standing in it (a quay wall, a pier): a band along the
// outline of a `size` rectangle on the water, centred on the object and turned with its heading,
// swelling and ebbing with the waves. Drawn on the high graphics setting only; the four nearest
// the camera within 250 m count.
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace skipper {

class ShoreFoam : public Behaviour {
public:
    glm::vec2 size{10.0f, 10.0f};  // along the object's x and z, metres
    glm::vec2 offset{0.0f, 0.0f};  // of the rectangle's middle from the object, along its x and z
    float width = 2.0f;            // of the band, out from the outline
    float strength = 0.6f;         // 0 none .. 1 full

    ~ShoreFoam() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace skipper
