#pragma once
#include "game/framework/FrameworkObject.h"

namespace Packages::TimeManagement {

// Called once per physics step, by the time manager's physics-step pass while registered.
class IFixedUpdatable : public virtual FrameworkObject {
public:
    virtual void OnFixedUpdate() = 0;
};

}  // namespace Packages::TimeManagement
