/*
 * Registers IUpdatable with the type registry, marked as an interface.
 */
#include "game/framework/IUpdatable.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(Packages::TimeManagement::IUpdatable, "Packages::TimeManagement::IUpdatable") { type.interfaceType(); }
