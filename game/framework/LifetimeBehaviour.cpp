/*
 * Maps the engine hooks to the lifetime steps and announces each moment. `constructed` and
 * `initialized` keep a finished step from running again, while the three is-flags decide whether a
 * new subscriber is stored or called at once. Each announcement raises its flag, calls and clears
 * the object's own subscribers, then tells Lifetime.
 */
#include "game/framework/LifetimeBehaviour.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/framework/Lifetime.h"

namespace Packages::LifetimeManagement {

void LifetimeBehaviour::onCreate() { ConstructionStep(); }
void LifetimeBehaviour::onStart() { InitialisationStep(); }

// The announcement comes before Dispose, so subscribers still see the object as it was before its
// cleanup. No earlier step is required: an object destroyed before its first frame is announced
// too.
void LifetimeBehaviour::onDestroy() {
    FireDisposedEvent();
    Dispose();
}

// A Construct that throws leaves `constructed` false, so the initialisation step tries again.
void LifetimeBehaviour::ConstructionStep() {
    if (constructed) return;
    Construct();
    // Set before the announcement, so a subscriber that throws does not make Construct run again.
    constructed = true;
    FireConstructedEvent();
}

void LifetimeBehaviour::InitialisationStep() {
    if (!constructed) ConstructionStep();
    if (initialized) return;
    Initialize();
    initialized = true;
    FireInitializedEvent();
}

// ---- the three announcements: own subscribers once, then the registry ----

void LifetimeBehaviour::FireConstructedEvent() {
    // Raised first, so a callback subscribed during the announcement is called at once instead of
    // joining a list about to be cleared.
    isConstructed = true;
    ConstructedEvent.Invoke(static_cast<ILifetimeConstructable&>(*this));
    ConstructedEvent.Clear();
    Lifetime::OnConstructed(*this);
}

void LifetimeBehaviour::FireInitializedEvent() {
    isInitialized = true;
    InitializedEvent.Invoke(static_cast<ILifetimeInitializable&>(*this));
    InitializedEvent.Clear();
    // This also puts the object in the registry's cache, so its own subscribers above run before
    // GetCached can find it.
    Lifetime::OnInitialized(*this);
}

void LifetimeBehaviour::FireDisposedEvent() {
    isDisposed = true;
    DisposedEvent.Invoke(static_cast<ILifetimeDisposable&>(*this));
    DisposedEvent.Clear();
    Lifetime::OnDisposed(*this);
}

// ---- subscribing: after the moment, the callback is called at once and not kept ----

void LifetimeBehaviour::SubscribeConstructed(ConstructedCallback callback) {
    if (!isConstructed) return ConstructedEvent.Subscribe(callback);
    if (callback) callback(*this);
}
void LifetimeBehaviour::UnsubscribeConstructed(ConstructedCallback callback) { ConstructedEvent.Unsubscribe(callback); }

void LifetimeBehaviour::SubscribeInitialized(InitializedCallback callback) {
    if (!isInitialized) return InitializedEvent.Subscribe(callback);
    if (callback) callback(*this);
}
void LifetimeBehaviour::UnsubscribeInitialized(InitializedCallback callback) { InitializedEvent.Unsubscribe(callback); }

void LifetimeBehaviour::SubscribeDisposed(DisposedCallback callback) {
    if (!isDisposed) return DisposedEvent.Subscribe(callback);
    if (callback) callback(*this);
}
void LifetimeBehaviour::UnsubscribeDisposed(DisposedCallback callback) { DisposedEvent.Unsubscribe(callback); }

}  // namespace Packages::LifetimeManagement

SKIPPER_TYPE(Packages::LifetimeManagement::LifetimeBehaviour, "Packages::LifetimeManagement::LifetimeBehaviour") {
    type.base<skipper::Behaviour>();
    type.interfaces<Packages::LifetimeManagement::ILifetime>();
}
