#pragma once
// Lets an object switch its own updates on and off: UpdatableExtensions::EnableUpdates(this).
#include "game/framework/IFixedUpdatable.h"
#include "game/framework/ILateUpdatable.h"
#include "game/framework/IUpdatable.h"

namespace Packages::TimeManagement {

class UpdatableExtensions {
public:
    static void EnableUpdates(IUpdatable* updatable);
    static void DisableUpdates(IUpdatable* updatable);
    static void EnableLateUpdates(ILateUpdatable* updatable);
    static void DisableLateUpdates(ILateUpdatable* updatable);
    static void EnableFixedUpdates(IFixedUpdatable* updatable);
    static void DisableFixedUpdates(IFixedUpdatable* updatable);
    // Calls the object's per-frame operation, even where its class implements it privately.
    static void OnUpdate(IUpdatable& updatable);
};

}  // namespace Packages::TimeManagement
