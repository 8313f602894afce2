#pragma once
// The open water: an endless-looking surface at its object's height, drawn around each camera with
// waves that run in the vertex shader (their phase follows the scaled game time, so they stand
// still while the game is paused). The first enabled SeaSurface of the loaded scenes counts.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace skipper {

class SeaSurface : public Behaviour {
public:
    Color deepColor{0.03f, 0.17f, 0.30f, 1.0f};
    Color shallowColor{0.10f, 0.42f, 0.50f, 1.0f};  // looking down into the water, and on crests
    float waveHeight = 0.35f;                       // amplitude of the largest wave
    float waveLength = 18.0f;                       // of the largest wave
    float extent = 1200.0f;                         // side of the square of water drawn around the camera

    ~SeaSurface() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace skipper
