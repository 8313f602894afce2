/*
 * Registers ILifetimeInitializable as an interface extending ILifetimeBase, which ties it to the
 * marker in the tree.
 */
#include "game/framework/ILifetimeInitializable.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(Packages::LifetimeManagement::ILifetimeInitializable,
             "Packages::LifetimeManagement::ILifetimeInitializable") {
    type.interfaceType();
    type.interfaces<Packages::LifetimeManagement::ILifetimeBase>();
}
