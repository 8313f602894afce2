#include "game/cargo/RampHint.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cargo/WinColl.h"
#include "game/piloting/ShipControl.h"
#include "game/vocabulary/LevelStage.h"

const char* RampHint::Line(bool loading, bool bowFirst, bool rampDown) {
    if (!loading) return "Stop alongside to dock";
    if (bowFirst) return rampDown ? "Bow ramp down: stop to dock" : "Lower the BOW ramp";
    return rampDown ? "Stern ramp down: stop to dock" : "Lower the STERN ramp";
}

void RampHint::onFrame() {
    const bool loading = LevelStage::wholeLevel(berthWatch->LVL) > 0;
    const bool bow = WinColl::FrontFeryy;
    text->text = Line(loading, bow, ship->rampDown(bow));
}

SKIPPER_TYPE(RampHint, "RampHint") {
    type.base<skipper::Behaviour>();
    type.field("ship", &RampHint::ship);
    type.field("berthWatch", &RampHint::berthWatch);
    type.field("text", &RampHint::text);
}
