/*
 * Registers ILifetime as an interface that extends the three moment interfaces, so the lifetime
 * registry can link it below each.
 */
#include "game/framework/ILifetime.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(Packages::LifetimeManagement::ILifetime, "Packages::LifetimeManagement::ILifetime") {
    type.interfaceType();
    type.interfaces<Packages::LifetimeManagement::ILifetimeConstructable,
                    Packages::LifetimeManagement::ILifetimeInitializable,
                    Packages::LifetimeManagement::ILifetimeDisposable>();
}
