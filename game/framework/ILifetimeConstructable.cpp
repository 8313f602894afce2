/*
 * Registers ILifetimeConstructable as an interface extending ILifetimeBase, which ties it to the
 * marker in the tree.
 */
#include "game/framework/ILifetimeConstructable.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(Packages::LifetimeManagement::ILifetimeConstructable,
             "Packages::LifetimeManagement::ILifetimeConstructable") {
    type.interfaceType();
    type.interfaces<Packages::LifetimeManagement::ILifetimeBase>();
}
