#pragma once
#include "game/framework/ILifetimeConstructable.h"
#include "game/framework/ILifetimeDisposable.h"
#include "game/framework/ILifetimeInitializable.h"

namespace Packages::LifetimeManagement {

// All three moments; LifetimeBehaviour is the standard implementation.
class ILifetime : public virtual ILifetimeConstructable,
                  public virtual ILifetimeInitializable,
                  public virtual ILifetimeDisposable {};

}  // namespace Packages::LifetimeManagement
