/*
 * Forwards each switch to the matching static function of the time manager, so callers need not
 * include it themselves.
 */
#include "game/framework/UpdatableExtensions.h"

#include "game/framework/TimeManager.h"

namespace Packages::TimeManagement {

void UpdatableExtensions::EnableUpdates(IUpdatable* u) { TimeManager::AddUpdatable(u); }
void UpdatableExtensions::DisableUpdates(IUpdatable* u) { TimeManager::RemoveUpdatable(u); }
void UpdatableExtensions::EnableLateUpdates(ILateUpdatable* u) { TimeManager::AddLateUpdatable(u); }
void UpdatableExtensions::DisableLateUpdates(ILateUpdatable* u) { TimeManager::RemoveLateUpdatable(u); }
void UpdatableExtensions::EnableFixedUpdates(IFixedUpdatable* u) { TimeManager::AddFixedUpdatable(u); }
void UpdatableExtensions::DisableFixedUpdates(IFixedUpdatable* u) { TimeManager::RemoveFixedUpdatable(u); }
// Access is checked against IUpdatable, the static type, so a class such as Timer that overrides
// OnUpdate privately can still be called.
void UpdatableExtensions::OnUpdate(IUpdatable& u) { u.OnUpdate(); }

}  // namespace Packages::TimeManagement
