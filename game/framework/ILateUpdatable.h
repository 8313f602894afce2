#pragma once
#include "game/framework/FrameworkObject.h"

namespace Packages::TimeManagement {

// Called late in each frame, after every per-frame call, by the time manager's late pass while registered.
class ILateUpdatable : public virtual FrameworkObject {
public:
    virtual void OnLateUpdate() = 0;
};

}  // namespace Packages::TimeManagement
