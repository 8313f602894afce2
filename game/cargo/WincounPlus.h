#pragma once
// A position-mark sensor: a trigger on the ferry that, while it overlaps a berth, sets the marks
// it stands for on the ferry's WinColl and raises the docking accuracy by 20 per mark (the centre
// mark by nothing). Any collider leaving the zone clears them again. `zashel` flips at every
// registration and at every exit, so the sensor must sit where nothing but berths passes.
// A berth switched off under a registered sensor reports no exit; the sensor treats it as left,
// so marks from the start berth never count at the destination.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

class WinColl;

class WincounPlus : public skipper::Behaviour {
public:
    static constexpr int kMarkShare = 20;

    bool zashel = false;  // registered
    skipper::Handle<WinColl> WC;
    bool LeftMark = false;
    bool RightMark = false;
    bool CenterMark = false;
    bool FrontMark = false;
    bool BackMark = false;

    void onTriggerStay(skipper::Collider& other) override;
    void onTriggerExit(skipper::Collider& other) override;
    void onPhysicsStep() override;

private:
    void leave();
    skipper::Handle<skipper::Collider> registeredOn_;  // the berth this sensor registered on
    bool watching_ = false;
};
