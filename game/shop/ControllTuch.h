#pragma once
// The shop's swipe area: a horizontal swipe across it steps to the previous (rightward) or next
// (leftward) vessel, at most once a second of real time, so one swipe of many drag events steps
// once and the cooldown runs on while the shop is paused.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/IDragHandler.h"

class ShopManager;

class ControllTuch : public skipper::Behaviour, public skipper::IDragHandler {
public:
    skipper::Handle<ShopManager> shopManager;

    void onFrame() override;
    void onBeginDrag(const skipper::PointerEvent& e) override;
    void onDrag(const skipper::PointerEvent& e) override;

private:
    float t = 0;  // cooldown in unscaled seconds; 0 ready
};
