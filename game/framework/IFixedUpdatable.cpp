/*
 * Registers IFixedUpdatable with the type registry, marked as an interface.
 */
#include "game/framework/IFixedUpdatable.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(Packages::TimeManagement::IFixedUpdatable, "Packages::TimeManagement::IFixedUpdatable") {
    type.interfaceType();
}
