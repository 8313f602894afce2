#pragma once
#include "game/framework/FrameworkObject.h"

namespace Packages::TimeManagement {

// Called once per frame, by the time manager's per-frame pass while registered.
class IUpdatable : public virtual FrameworkObject {
public:
    virtual void OnUpdate() = 0;
};

}  // namespace Packages::TimeManagement
