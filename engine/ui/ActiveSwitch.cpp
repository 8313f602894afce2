/*
 * Forwards SetActive to the owning object and registers it under that name, so events can call it.
 */
#include "engine/ui/ActiveSwitch.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

void ActiveSwitch::SetActive(bool on) { owner().setActive(on); }

}  // namespace skipper

SKIPPER_TYPE(skipper::ActiveSwitch, "ActiveSwitch") {
    type.base<skipper::Component>();
    type.op("SetActive", &skipper::ActiveSwitch::SetActive);
}
