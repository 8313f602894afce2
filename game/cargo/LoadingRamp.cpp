/*
 * Acts once on the frame loading begins, lowering the ramp at the end named by
 * WinColl::FrontFeryy, and separately keeps the wait line in step with the ramp's movement.
 */
#include "game/cargo/LoadingRamp.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/cargo/WinColl.h"
#include "game/piloting/ShipControl.h"
#include "game/vocabulary/LevelStage.h"

void LoadingRamp::onFrame() {
    // `prichalil` holds from docking at the start berth until the last car is aboard.
    const bool loading = berthWatch->prichalil && LevelStage::wholeLevel(berthWatch->LVL) > 0;
    if (loading && !wasLoading_) ship->lowerRamp(WinColl::FrontFeryy);
    wasLoading_ = loading;
    if (waitText) {
        const bool waiting = berthWatch->prichalil && ship->rampMoving();
        // Only its own kWait line is cleared, so words another writer has put there stay.
        if (waiting)
            waitText->text = kWait;
        else if (waitText->text == kWait)
            waitText->text = "";
    }
}

SKIPPER_TYPE(LoadingRamp, "LoadingRamp") {
    type.base<skipper::Behaviour>();
    type.field("ship", &LoadingRamp::ship);
    type.field("berthWatch", &LoadingRamp::berthWatch);
    type.field("waitText", &LoadingRamp::waitText);
}
