#pragma once
// The menu's render scale entry, beside the graphics entry: a button whose label names the scale
// in use ("Resolution: 85 %"); a click steps 100 → 85 → 70 → 50 → 100 % and stores the choice
// (RenderScale). The 3D behind the menu shows the change at once.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace skipper {
class Text;
}

class RenderScaleSwitch : public skipper::Behaviour {
public:
    skipper::Handle<skipper::Text> label;

    void onStart() override;
    void onFrame() override;  // the first run's measurement may change the scale meanwhile
    // Bound to the button's click.
    void Step();

private:
    void show();
};
