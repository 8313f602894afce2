/*
 * Registers ILifetimeBase, the marker interface, with the type registry.
 */
#include "game/framework/ILifetimeBase.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(Packages::LifetimeManagement::ILifetimeBase, "Packages::LifetimeManagement::ILifetimeBase") {
    type.interfaceType();
}
