#pragma once
// Cars never wait behind a raised ramp: the ramp buttons go away when the ferry docks at the start
// berth, so a ramp left up at the end facing the quay would strand the level. This lowers that
// ramp at the moment of docking, as a deckhand would.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class ShipControl;
class WinColl;

class LoadingRamp : public skipper::Behaviour {
public:
    skipper::Handle<ShipControl> ship;
    skipper::Handle<WinColl> berthWatch;

    void onFrame() override;

private:
    bool wasLoading_ = false;
};
