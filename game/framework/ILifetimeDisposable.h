#pragma once
#include "game/framework/Delegate.h"
#include "game/framework/ILifetimeBase.h"

namespace Packages::LifetimeManagement {

class ILifetimeDisposable : public virtual ILifetimeBase {
public:
    using DisposedCallback = Delegate<void(ILifetimeDisposable&)>;

    // The event Disposed: each callback receives this object.
    virtual void SubscribeDisposed(DisposedCallback callback) = 0;
    virtual void UnsubscribeDisposed(DisposedCallback callback) = 0;
    virtual void FireDisposedEvent() = 0;
};

}  // namespace Packages::LifetimeManagement
