#pragma once
// Shows the ferry's own controls (the telegraph) only while they act: from the first docking until
// the last car is aboard the ferry lies frozen and the player drives cars, so the telegraph makes
// way for the car's pedals and wheel, as the ship's wheel and ramp buttons do.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class WinColl;

class SailingControls : public skipper::Behaviour {
public:
    skipper::Handle<WinColl> berthWatch;
    std::vector<skipper::Handle<skipper::SceneObject>> controls;

    void onFrame() override;
};
