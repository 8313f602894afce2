#include "game/cargo/RampHint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cargo/WinColl.h"
#include "game/piloting/ShipControl.h"
#include "game/vocabulary/LevelStage.h"

const char* RampHint::Line(bool loading, bool bowFirst, bool rampDown) {
    if (!loading) return "Stop alongside to dock";
    if (bowFirst) return rampDown ? "Bow ramp down: stop to dock" : "Lower the BOW ramp";
    return rampDown ? "Stern ramp down: stop to dock" : "Lower the STERN ramp";
}

bool RampHint::BowFacing(glm::vec3 ferryForward, glm::vec3 berthOut) {
    // The berth's axis points out to sea: the end pointing the other way faces the quay.
    return ferryForward.x * berthOut.x + ferryForward.z * berthOut.z < 0;
}

void RampHint::onFrame() {
    const bool loading = LevelStage::wholeLevel(berthWatch->LVL) > 0;
    // Decided from how the ferry lies against the active berth, not from the detector's flag,
    // which still holds the last berth's answer until an end reaches this one's detector.
    bool bow = WinColl::FrontFeryy;
    for (const auto& berth : berthWatch->prichal)
        if (berth && berth->activeSelf())
            bow = BowFacing(berthWatch->transform().forward(), berth->transform().forward());
    text->text = Line(loading, bow, ship->rampDown(bow));
}

SKIPPER_TYPE(RampHint, "RampHint") {
    type.base<skipper::Behaviour>();
    type.field("ship", &RampHint::ship);
    type.field("berthWatch", &RampHint::berthWatch);
    type.field("text", &RampHint::text);
}
