/*
 * Declares the initialisation event as an interface: others subscribe or unsubscribe callbacks,
 * and the implementing object fires it.
 */
#pragma once
#include "game/framework/Delegate.h"
#include "game/framework/ILifetimeBase.h"

namespace Packages::LifetimeManagement {

class ILifetimeInitializable : public virtual ILifetimeBase {
public:
    using InitializedCallback = Delegate<void(ILifetimeInitializable&)>;

    // The event Initialized: each callback receives this object.
    virtual void SubscribeInitialized(InitializedCallback callback) = 0;
    virtual void UnsubscribeInitialized(InitializedCallback callback) = 0;
    // LifetimeBehaviour calls this itself, after Initialize has returned.
    virtual void FireInitializedEvent() = 0;
};

}  // namespace Packages::LifetimeManagement
