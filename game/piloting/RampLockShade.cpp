#include "game/piloting/RampLockShade.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/piloting/ShipControl.h"

void RampLockShade::onFrame() {
    const float left = ship->TimerBackRump;
    // The same test the ramps make: a press is refused while the lock is above 0.
    const bool locked = left > 0;
    shade->setEnabled(locked);
    shade->fillAmount = locked ? std::clamp(left / ship->rampLock(), 0.0f, 1.0f) : 0.0f;
}

SKIPPER_TYPE(RampLockShade, "RampLockShade") {
    type.base<skipper::Behaviour>();
    type.field("ship", &RampLockShade::ship);
    type.field("shade", &RampLockShade::shade);
}
