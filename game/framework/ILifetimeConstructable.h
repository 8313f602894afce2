/*
 * Declares the construction event as an interface: others subscribe or unsubscribe callbacks, and
 * the implementing object fires it.
 */
#pragma once
#include "game/framework/Delegate.h"
#include "game/framework/ILifetimeBase.h"

namespace Packages::LifetimeManagement {

class ILifetimeConstructable : public virtual ILifetimeBase {
public:
    using ConstructedCallback = Delegate<void(ILifetimeConstructable&)>;

    // The event Constructed: each callback receives this object.
    virtual void SubscribeConstructed(ConstructedCallback callback) = 0;
    virtual void UnsubscribeConstructed(ConstructedCallback callback) = 0;
    // LifetimeBehaviour calls this itself, after Construct has returned.
    virtual void FireConstructedEvent() = 0;
};

}  // namespace Packages::LifetimeManagement
