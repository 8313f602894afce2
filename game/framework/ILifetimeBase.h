#pragma once
#include "game/framework/FrameworkObject.h"

namespace Packages::LifetimeManagement {

// The marker shared by every lifetime interface; a class takes part in the registry's type tree
// only if it implements it (through any lifetime interface).
class ILifetimeBase : public virtual FrameworkObject {};

}  // namespace Packages::LifetimeManagement
