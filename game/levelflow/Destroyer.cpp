/*
 * Subtracts the scaled frame time from life each frame, so a frozen game also freezes the
 * countdown.
 */
#include "game/levelflow/Destroyer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace Brev {

void Destroyer::onFrame() {
    life -= skipper::Time::deltaTime();
    // A life of exactly 0 lasts until a later frame takes it below.
    if (life < 0) skipper::SceneObject::destroy(object());
}

}  // namespace Brev

SKIPPER_TYPE(Brev::Destroyer, "Brev::Destroyer") {
    type.base<skipper::Behaviour>();
    type.field("life", &Brev::Destroyer::life);
}
