#include "game/framework/TimeManager.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ReferenceFault.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"

namespace Packages::TimeManagement {

skipper::Handle<TimeManager> TimeManager::_instance;
Event<TimeManager::Callback, TimeManager> TimeManager::UpdateCallback;
Event<TimeManager::Callback, TimeManager> TimeManager::LateUpdateCallback;

skipper::Handle<TimeManager> TimeManager::Instance() {
    if (!_instance) _instance = skipper::Scene::findObjectOfType<TimeManager>();
    if (!_instance) {
        auto manager = skipper::SceneObject::create("TimeManager")->addComponent<TimeManager>();
        // The claim runs during the attach, except while a scene is being built: the engine holds
        // creation hooks back then, so claim now; the held-back claim will find itself stored.
        if (!_instance) manager->claimSingleton();
    }
    return _instance;
}

void TimeManager::claimSingleton() {
    if (!_instance) {
        _instance = this;
        object()->markSurvivesSceneLoads();
    } else if (_instance.get() != this) {
        skipper::SceneObject::destroy(object());
    }
    // Else the lookup found this manager before its claim ran; it stays bound to its scene.
}

void TimeManager::onCreate() { claimSingleton(); }

void TimeManager::onStart() {
    if (updatePhysics) UpdatePhysics();
}

void TimeManager::onFrame() {
    deltaTime = skipper::Time::deltaTime();
    runPass<IUpdatable, &IUpdatable::OnUpdate>(updatables);
    UpdateCallback.Invoke();
}

void TimeManager::onPhysicsStep() {
    deltaTime = skipper::Time::deltaTime();  // the fixed step, inside a physics step
    runPass<IFixedUpdatable, &IFixedUpdatable::OnFixedUpdate>(fixedUpdatables);
}

void TimeManager::onLateFrame() {
    if (updatePhysics) UpdatePhysics();
    deltaTime = skipper::Time::deltaTime();
    runPass<ILateUpdatable, &ILateUpdatable::OnLateUpdate>(lateUpdatables);
    LateUpdateCallback.Invoke();
}

void TimeManager::UpdatePhysics() {
    deltaTime = skipper::Time::unscaledDeltaTime();
    skipper::Physics::syncTransforms();
    skipper::Physics::simulate(skipper::Time::deltaTime());  // one variable step per frame
}

// ---- registers ----

template <class I>
void TimeManager::add(Register<I> TimeManager::*which, I* updatable, const char* where) {
    StrongReference ref = StrongReference::to(updatable, where);
    int32_t key = updatable->GetHashCode();
    Register<I>& reg = (*Instance()).*which;
    if (auto* bucket = reg.buckets.find(key)) {
        for (size_t j = 0; j < bucket->size(); ++j)
            if ((*bucket)[j].ref.refersTo(updatable)) return;
        bucket->push_back({updatable, std::move(ref)});
        ++reg.changes;
        return;
    }
    reg.buckets.insert(key).push_back({updatable, std::move(ref)});
    reg.hashes.push_back(key);
    ++reg.changes;
}

template <class I>
void TimeManager::remove(Register<I> TimeManager::*which, I* updatable, const char* where) {
    StrongReference::requireObject(updatable, where);
    int32_t key = updatable->GetHashCode();
    TimeManager& manager = *Instance();
    Register<I>& reg = manager.*which;
    auto* found = reg.buckets.find(key);
    if (!found) return;
    auto& bucket = *found;
    for (size_t j = 0; j < bucket.size(); ++j) {
        if (!bucket[j].ref.refersTo(updatable)) continue;
        std::shared_ptr<FrameworkObject> hold = bucket[j].ref.release();
        bucket.erase(j);
        ++reg.changes;
        if (hold && hold.get() == manager.calling_) manager.releaseAfterCall_ = std::move(hold);
        return;  // a released object goes only now, with the bucket in order again
    }
}

// Walks the live lists by index, looking the lengths and the bucket up again before every call,
// so that registrations and removals made by the objects themselves take effect within the pass.
template <class I, void (I::*Call)()>
void TimeManager::runPass(Register<I>& reg) {
    size_t i = 0, j = 0;
    const FrameworkObject* called = nullptr;
    try {
        for (i = 0; i < reg.hashes.size(); ++i) {
            for (j = 0;; ++j) {
                Bucket<Entry<I>>* bucket = reg.buckets.find(reg.hashes[i]);
                if (j >= bucket->size()) break;
                Entry<I>& e = (*bucket)[j];
                called = e.ref.get();
                // A destroyed engine object cannot be called; the call fails as a use of it would.
                if (!e.ref.alive())
                    throw skipper::ReferenceFault("registered " + e.ref.describe() +
                                                  " was destroyed without unregistering");
                uint64_t before = reg.changes;
                calling_ = called;
                (e.target->*Call)();
                // Unchanged by the call: the bucket in hand is current, and the end test needs no
                // second lookup (one lookup per call, as the pass promises).
                if (reg.changes == before && j + 1 >= bucket->size()) break;
            }
        }
        calling_ = nullptr;
        releaseAfterCall_.reset();
        return;
    } catch (const std::exception& ex) {
        skipper::Log::exception(ex);
    } catch (...) {
        skipper::Log::write(skipper::LogLevel::Exception, "unknown exception");
    }
    // Drop the object that threw if it still stands where it was called; the rest of the pass waits.
    // (Nothing else can have taken its address meanwhile: a shared object is held through its call,
    // and an engine object is destroyed only at the end of the frame.)
    calling_ = nullptr;
    std::shared_ptr<FrameworkObject> hold;
    auto& bucket = *reg.buckets.find(reg.hashes[i]);
    if (j < bucket.size() && bucket[j].ref.get() == called) {
        hold = bucket[j].ref.release();
        bucket.erase(j);
        ++reg.changes;
    }
    releaseAfterCall_.reset();
}

void TimeManager::AddUpdatable(IUpdatable* u) { add(&TimeManager::updatables, u, "TimeManager::AddUpdatable"); }
void TimeManager::RemoveUpdatable(IUpdatable* u) {
    remove(&TimeManager::updatables, u, "TimeManager::RemoveUpdatable");
}
void TimeManager::AddFixedUpdatable(IFixedUpdatable* u) {
    add(&TimeManager::fixedUpdatables, u, "TimeManager::AddFixedUpdatable");
}
void TimeManager::RemoveFixedUpdatable(IFixedUpdatable* u) {
    remove(&TimeManager::fixedUpdatables, u, "TimeManager::RemoveFixedUpdatable");
}
void TimeManager::AddLateUpdatable(ILateUpdatable* u) {
    add(&TimeManager::lateUpdatables, u, "TimeManager::AddLateUpdatable");
}
void TimeManager::RemoveLateUpdatable(ILateUpdatable* u) {
    remove(&TimeManager::lateUpdatables, u, "TimeManager::RemoveLateUpdatable");
}

// ---- callbacks ----

void TimeManager::AddUpdateCallback(Callback callback, bool allowDoubling) {
    if (!Instance()) return;
    if (allowDoubling)
        UpdateCallback.Subscribe(callback);
    else
        UpdateCallback.SubscribeOnce(callback);
}

void TimeManager::RemoveUpdateCallback(Callback callback) {
    if (!Instance()) return;
    UpdateCallback.Unsubscribe(callback);
}

// ---- time ----

float TimeManager::TimeScale() { return Instance()->timeScale; }
void TimeManager::SetTimeScale(float scale) { Instance()->timeScale = scale; }

float TimeManager::DeltaTime() {
    auto manager = Instance();
    return manager->deltaTime * manager->timeScale;
}

float TimeManager::Time() { return float(skipper::Time::time()) * TimeScale(); }

}  // namespace Packages::TimeManagement

SKIPPER_TYPE(Packages::TimeManagement::TimeManager, "Packages::TimeManagement::TimeManager") {
    type.base<skipper::Behaviour>();
    type.field("updatePhysics", &Packages::TimeManagement::TimeManager::updatePhysics);
}
