#pragma once
// One look of the level (a time of day, a weather): when its object is switched on it recolors
// the scene's sky (and the grade it lays over the picture on high), sun and sea, and lights the
// window panes it names. Its children are the look's own decorations.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace skipper {
class Material;
}

class AtmosphereLook : public skipper::Behaviour {
public:
    skipper::Color skyTop{0.23f, 0.45f, 0.78f, 1};
    skipper::Color skyHorizon{0.75f, 0.84f, 0.92f, 1};
    float sunGlow = 1;
    float fogStart = 0;
    float fogEnd = 0;  // not past fogStart: no fog
    skipper::Color sunColor{0.92f, 0.89f, 0.82f, 1};
    float sunIntensity = 1;
    skipper::Color ambient{0.46f, 0.50f, 0.56f, 1};
    glm::vec3 sunAngles{50, 30, 0};  // where the sun shines from: pitch, heading, roll
    skipper::Color seaDeep{0.03f, 0.17f, 0.30f, 1};
    skipper::Color seaShallow{0.10f, 0.42f, 0.50f, 1};
    float waveHeight = 0.35f;
    // Materials of window panes (named, defined elsewhere) that glow in `windowLight`, unlit, while
    // this look is on: the rooms behind them are lit. Empty: the panes stay glass.
    std::vector<std::shared_ptr<skipper::Material>> windows;
    skipper::Color windowLight{1.0f, 0.8f, 0.5f, 1};
    // The high setting's grade of the picture (see Sky): warmer at dusk, cooler at night.
    skipper::Color gradeTint{1, 1, 1, 1};
    float gradeContrast = 0;

    // After every object of the scene is there, so the sky, sun and sea are found wherever they are.
    void onStart() override;
};
