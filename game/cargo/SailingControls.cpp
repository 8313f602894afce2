#include "game/cargo/SailingControls.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cargo/WinColl.h"

void SailingControls::onFrame() {
    // `prichalil` holds from the docking at the start berth until the last car is stowed.
    const bool sailing = !berthWatch->prichalil;
    for (const auto& control : controls)
        if (control && control->activeSelf() != sailing) control->setActive(sailing);
}

SKIPPER_TYPE(SailingControls, "SailingControls") {
    type.base<skipper::Behaviour>();
    type.field("berthWatch", &SailingControls::berthWatch);
    type.field("controls", &SailingControls::controls);
}
