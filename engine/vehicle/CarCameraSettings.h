#pragma once
// A car's view for the chase camera: each time this is enabled (and its object active) it sets
// the scene's ChaseCamera to its distance and height.
#include "engine/core/Behaviour.h"

namespace skipper {

class CarCameraSettings final : public Behaviour {
public:
    float distance = 8.0f;
    float height = 4.0f;

    void onEnable() override;
};

}  // namespace skipper
