/*
 * Registers ILateUpdatable with the type registry, marked as an interface.
 */
#include "game/framework/ILateUpdatable.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(Packages::TimeManagement::ILateUpdatable, "Packages::TimeManagement::ILateUpdatable") {
    type.interfaceType();
}
