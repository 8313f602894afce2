#pragma once
// The menu's graphics entry: a button whose label names the setting in use ("Graphics: High");
// a click switches between low and high and stores the choice (GraphicsQuality).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace skipper {
class Text;
}

class GraphicsSwitch : public skipper::Behaviour {
public:
    skipper::Handle<skipper::Text> label;

    void onStart() override;
    void onFrame() override;  // the first run's measurement may change the setting meanwhile
    // Bound to the button's click.
    void Toggle();

private:
    void show();
};
