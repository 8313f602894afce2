#pragma once
// The sky behind cameras that clear to it: a gradient from the horizon up to the top, with a glow
// toward the sun (the scene's Light), and distance fog in the horizon color. The first enabled
// Sky of the loaded scenes counts; without one, cameras clear to a default sky and no fog.
// On the high graphics setting its grade goes over the window's picture: a time of day's cast
// and a touch of contrast.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace skipper {

class Sky : public Behaviour {
public:
    Color top{0.23f, 0.45f, 0.78f, 1.0f};
    Color horizon{0.75f, 0.84f, 0.92f, 1.0f};
    float sunGlow = 1.0f;  // 0: none
    float fogStart = 0.0f;
    float fogEnd = 0.0f;                      // not past fogStart: no fog
    Color gradeTint{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the picture (0..1 a channel); white: none
    float gradeContrast = 0.0f;               // lowers the black: 0 none, 0.05 a touch, at most 0.5

    ~Sky() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace skipper
