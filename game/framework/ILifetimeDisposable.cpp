/*
 * Registers ILifetimeDisposable as an interface extending ILifetimeBase, which ties it to the
 * marker.
 */
#include "game/framework/ILifetimeDisposable.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(Packages::LifetimeManagement::ILifetimeDisposable, "Packages::LifetimeManagement::ILifetimeDisposable") {
    type.interfaceType();
    type.interfaces<Packages::LifetimeManagement::ILifetimeBase>();
}
