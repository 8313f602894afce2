#pragma once
// The engine telegraph: seven buttons set the lever to one of seven angles; the ferry asks it for
// the engine order each frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

class EngineControl : public skipper::Behaviour {
public:
    // The lever graphic; replaced at creation by the UI element of the object "pivot".
    skipper::Handle<skipper::RectTransform> arrow;

    void FullA();
    void HalfA();
    void SlowA();
    void STOP();
    void SlowR();
    void HalfR();
    void FullR();

    // The engine order of the lever angle: 0, ±0.1, ±0.3 or ±0.6.
    float GetEngine() const;
    float leverAngle() const { return z; }

    void onCreate() override;
    void onFrame() override;

protected:
    float z = 0;  // lever angle, degrees, counter-clockwise on screen
};
