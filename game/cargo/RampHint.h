#pragma once
// The line under the accuracy panel that tells the player what the berth needs: at the start berth
// the ramp at the end facing the quay should be down before the ferry docks (the ramp buttons go
// away at docking; LoadingRamp lowers a forgotten one then, which costs time); elsewhere it says to
// lie still.
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class ShipControl;
class WinColl;

class RampHint : public skipper::Behaviour {
public:
    skipper::Handle<ShipControl> ship;
    skipper::Handle<WinColl> berthWatch;
    skipper::Handle<skipper::Text> text;

    // The line for a berth: loading (the start berth) or not, which end arrived first, whether
    // that end's ramp is down.
    static const char* Line(bool loading, bool bowFirst, bool rampDown);
    // Whether the bow is the end facing the quay of a berth whose axis points `berthOut`.
    static bool BowFacing(glm::vec3 ferryForward, glm::vec3 berthOut);

    void onFrame() override;
};
