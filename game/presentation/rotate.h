#pragma once
// Rocks its object slowly about its own x axis, as a buoy or a moored boat does: a turn of
// sin(t) / 120 degrees per frame, scaled by the time scale, so it stands still while paused.
#include "engine/core/Behaviour.h"

class rotate : public skipper::Behaviour {
public:
    void onFrame() override;
};
