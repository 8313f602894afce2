#pragma once
// Shows on a ramp button that the ramps' shared five-second lock refuses it: a dark shade over the
// button that shrinks as the lock runs out, gone once a press would be taken.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"

class ShipControl;

class RampLockShade : public skipper::Behaviour {
public:
    skipper::Handle<ShipControl> ship;
    skipper::Handle<skipper::UiImage> shade;  // filled left to right by the share of the lock left

    void onFrame() override;
};
