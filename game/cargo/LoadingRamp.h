#pragma once
// Cars never wait behind a raised ramp: the ramp buttons go away when the ferry docks at the start
// berth, so a ramp left up at the end facing the quay would strand the level. This lowers that
// ramp at the moment of docking, as a deckhand would. While a ramp still moves during loading the
// car waits (Cars holds its brake), and `waitText` says why the pedals do nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class ShipControl;
class WinColl;

class LoadingRamp : public skipper::Behaviour {
public:
    skipper::Handle<ShipControl> ship;
    skipper::Handle<WinColl> berthWatch;
    skipper::Handle<skipper::Text> waitText;  // optional
    static constexpr char kWait[] = "Wait: the ramp is coming down";

    void onFrame() override;

private:
    bool wasLoading_ = false;
};
