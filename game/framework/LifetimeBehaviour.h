#pragma once
// The base of behaviours that take part in the lifetime framework. The engine's creation,
// first-frame and destruction hooks become Construct, Initialize and Dispose, each run once and in
// that order, and each moment is announced to the object's own subscribers and then to the
// lifetime registry. A subscriber that comes after its moment is called at once.
//
// Derived classes override Construct, Initialize and Dispose (never the three engine hooks), and
// register themselves with SKIPPER_TYPE and base<LifetimeBehaviour>() so the registry knows them.
#include "engine/core/Behaviour.h"
#include "game/framework/Event.h"
#include "game/framework/ILifetime.h"

namespace Packages::LifetimeManagement {

class LifetimeBehaviour : public skipper::Behaviour, public virtual ILifetime {
public:
    void onCreate() final;   // the construction step
    void onStart() final;    // the initialisation step
    void onDestroy() final;  // the disposal step

    void SubscribeConstructed(ConstructedCallback callback) final;
    void UnsubscribeConstructed(ConstructedCallback callback) final;
    void FireConstructedEvent() final;
    void SubscribeInitialized(InitializedCallback callback) final;
    void UnsubscribeInitialized(InitializedCallback callback) final;
    void FireInitializedEvent() final;
    void SubscribeDisposed(DisposedCallback callback) final;
    void UnsubscribeDisposed(DisposedCallback callback) final;
    void FireDisposedEvent() final;

protected:
    LifetimeBehaviour() = default;

    virtual void Construct() {}
    virtual void Initialize() {}
    virtual void Dispose() {}

private:
    bool isConstructed = false;  // set as the announcement begins
    bool isInitialized = false;
    bool isDisposed = false;
    Event<ConstructedCallback, LifetimeBehaviour> ConstructedEvent;
    Event<InitializedCallback, LifetimeBehaviour> InitializedEvent;
    Event<DisposedCallback, LifetimeBehaviour> DisposedEvent;

protected:
    bool constructed = false;  // Construct has run to its end
    bool initialized = false;  // Initialize has run to its end

private:
    void ConstructionStep();
    void InitialisationStep();
};

}  // namespace Packages::LifetimeManagement
