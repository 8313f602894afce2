#pragma once
// The process-wide scheduler: calls registered objects once per frame, once per physics step and
// late in each frame, in a stable order, with a time scale of its own on top of the engine's.
// Creates itself on first use and survives scene loads, and its registrations with it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/framework/Bucket.h"
#include "game/framework/BucketMap.h"
#include "game/framework/Delegate.h"
#include "game/framework/Event.h"
#include "game/framework/IFixedUpdatable.h"
#include "game/framework/ILateUpdatable.h"
#include "game/framework/IUpdatable.h"
#include "game/framework/StrongReference.h"

namespace Packages::TimeManagement {

class TimeManager : public skipper::Behaviour {
public:
    using Callback = Delegate<void()>;

    // The live manager; else the first one in the loaded scenes; else a new object "TimeManager".
    static skipper::Handle<TimeManager> Instance();

    // A null object, or one the manager cannot hold (see StrongReference), fails before anything changes.
    static void AddUpdatable(IUpdatable* updatable);
    static void RemoveUpdatable(IUpdatable* updatable);
    static void AddFixedUpdatable(IFixedUpdatable* updatable);
    static void RemoveFixedUpdatable(IFixedUpdatable* updatable);
    static void AddLateUpdatable(ILateUpdatable* updatable);
    static void RemoveLateUpdatable(ILateUpdatable* updatable);

    // Run after each per-frame pass. Without doubling, a callback already subscribed is not added again.
    static void AddUpdateCallback(Callback callback, bool allowDoubling);
    static void RemoveUpdateCallback(Callback callback);
    // Run after each late pass. Subscribing does not create a manager.
    static Event<Callback, TimeManager> LateUpdateCallback;

    static float TimeScale();
    static void SetTimeScale(float scale);
    // The engine's delta of the current pass times the manager's scale.
    static float DeltaTime();
    // The engine's scaled time since start times the manager's scale (a product, not a sum).
    static float Time();

    // Engine hooks: the singleton claim, one physics step before the first frame, the three passes.
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onLateFrame() override;

private:
    template <class I>
    struct Entry {
        I* target = nullptr;
        StrongReference ref;
    };
    // Buckets by hash code, and the keys in order of first registration. Neither ever shrinks:
    // an object that registers again returns to its old place in the calling order.
    template <class I>
    struct Register {
        BucketMap<Bucket<Entry<I>>> buckets;
        std::vector<int32_t> hashes;
        uint64_t changes = 0;  // every registration and removal
    };

    template <class I>
    static void add(Register<I> TimeManager::*which, I* updatable, const char* where);
    template <class I>
    static void remove(Register<I> TimeManager::*which, I* updatable, const char* where);
    template <class I, void (I::*Call)()>
    void runPass(Register<I>& which);
    void claimSingleton();
    void UpdatePhysics();

    static skipper::Handle<TimeManager> _instance;
    static Event<Callback, TimeManager> UpdateCallback;

    float timeScale = 0;
    float deltaTime = 0;

public:
    bool updatePhysics = false;  // step the physics world once per frame, from the late pass

private:
    Register<IUpdatable> updatables;
    Register<IFixedUpdatable> fixedUpdatables;
    Register<ILateUpdatable> lateUpdatables;

    // The object being called by a pass. If it unregisters itself, it may be the last holder of
    // itself; its hold is released only after its call has returned (at the next such removal or
    // at the end of the pass).
    const FrameworkObject* calling_ = nullptr;
    std::shared_ptr<FrameworkObject> releaseAfterCall_;
};

}  // namespace Packages::TimeManagement
