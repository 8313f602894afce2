#pragma once
// One look of the level (a time of day, a weather): when its object is switched on it recolors
// the scene's sky (and the grade it lays over the picture on high), sun and sea. Its children are the look's own decorations.
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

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
    // The high setting's grade of the picture (see Sky): warmer at dusk, cooler at night.
    skipper::Color gradeTint{1, 1, 1, 1};
    float gradeContrast = 0;

    // After every object of the scene is there, so the sky, sun and sea are found wherever they are.
    void onStart() override;
};
