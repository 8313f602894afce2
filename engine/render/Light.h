#pragma once
// The sun: one directional light shining along its object's +z, plus the ambient light that keeps
// shaded sides from going black. The first enabled Light of the loaded scenes counts; without one a
// default sun stands high in the south-west.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace skipper {

class Light : public Behaviour {
public:
    Color color{0.92f, 0.89f, 0.82f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.46f, 0.50f, 0.56f, 1.0f};

    ~Light() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace skipper
