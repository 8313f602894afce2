// The engine's lifecycle: subsystems joining and leaving, objects created, activated and destroyed,
// scenes replaced, the whole world reset. The frame itself is EngineFrame.cpp.
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace skipper {

using engine_state::forEachSubsystem;
using engine_state::S;
using engine_state::State;

// Built on the first call, so code running during static initialisation can already use it.
engine_state::State& engine_state::S() {
    static State s;
    return s;
}

namespace {
// The rank is the index in the frame order: with places "input", "physics", "renderer", "physics"
// gets 1.
int placeRank(const Subsystem& s) {
    const auto& order = S().frameOrder;
    const auto it = std::find(order.begin(), order.end(), s.place());
    if (it == order.end())
        throw std::logic_error("a subsystem of place \"" + std::string(s.place()) +
                               "\" joins a frame whose order does not name it (Engine::setFrameOrder)");
    return int(it - order.begin());
}

// A component added by a hook is also reached later in the same walk, perhaps after
// componentAttached has activated it, so f must tolerate a repeat.
template <class F>
void forEachBehaviour(SceneObject& o, F&& f) {
    // Index walk: a hook may add components to this object.
    for (size_t i = 0; i < o.components().size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o.components()[i].get())) f(*b);
}

}  // namespace

const std::vector<SceneObject*>& Scene::objects() { return S().objects; }

void Engine::setFrameOrder(std::vector<std::string> places) {
    S().frameOrder = std::move(places);
    // Ranks are positions in the old order, so each one is recomputed before sorting. A joined
    // subsystem that the new order does not name makes placeRank throw.
    for (State::Joined& j : S().subsystems) j.place = placeRank(*j.subsystem);
    std::sort(S().subsystems.begin(), S().subsystems.end(),
              [](const State::Joined& a, const State::Joined& b) { return a.key() < b.key(); });
    ++S().subsystemsChanged;
}

void Engine::addSubsystem(Subsystem* s) {
    auto& list = S().subsystems;
    // Joining twice is ignored, which keeps a subsystem from running twice in a pass.
    if (std::any_of(list.begin(), list.end(), [s](const State::Joined& j) { return j.subsystem == s; })) return;
    const State::Joined joined{s, placeRank(*s), S().nextJoin++};
    list.insert(std::upper_bound(list.begin(), list.end(), joined,
                                 [](const State::Joined& a, const State::Joined& b) { return a.key() < b.key(); }),
                joined);
    ++S().subsystemsChanged;
}
void Engine::removeSubsystem(Subsystem* s) {
    std::erase_if(S().subsystems, [s](const State::Joined& j) { return j.subsystem == s; });
    ++S().subsystemsChanged;
}

void Engine::reportFault(const Component* c, const char* hook, const std::exception& e) {
    std::string where = c ? c->describe() : std::string("engine");
    Log::error(std::string(detail::prettyTypeName(typeid(e).name())) + " in " + hook + " of " + where + ": " +
               e.what());
}
void Engine::reportUnknownFault(const Component* c, const char* hook) {
    Log::error(std::string("unknown exception in ") + hook + " of " + (c ? c->describe() : std::string("engine")));
}

// ---- creation and activation ----

void Engine::objectCreated(SceneObject* o) {
    o->creationIndex_ = S().nextCreationIndex++;
    S().objects.push_back(o);
    Scene::indexAdd(*o);
    // Appended in creation order, which is the order endBatch runs the hooks in.
    if (S().batchDepth > 0) S().batchObjects.push_back(o);
}

void Engine::beginBatch() { ++S().batchDepth; }
bool Engine::inBatch() { return S().batchDepth > 0; }

void Engine::endBatch() {
    // Only the outermost end goes on: at depth 2 this call drops it to 1 and returns, and the next
    // one reaches 0 and runs the hooks. A call with no open batch does nothing.
    if (S().batchDepth == 0 || --S().batchDepth > 0) return;
    // Taken out of the state first, so a batch opened by one of the hooks below collects into an
    // empty list.
    auto batch = std::move(S().batchObjects);
    S().batchObjects.clear();
    // Membership is tested by address before o is dereferenced.
    std::unordered_set<const Object*> alive(S().objects.begin(), S().objects.end());
    for (SceneObject* o : batch)
        if (alive.count(o) && o->activeInHierarchy() && !o->destroyPending())
            forEachBehaviour(*o, [](Behaviour& b) { activate(b); });
}

void Engine::componentAttached(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    // The mask comes from the registered type, and a behaviour joins only the lists of hooks its
    // type has, so the others cost it nothing per frame. Lists are joined even while inactive or
    // disabled.
    b->hookMask_ = c.typeInfo().hookMask;
    if (b->hookMask_ & HookFrame) S().frameList.push_back(b);
    if (b->hookMask_ & HookPhysicsStep) S().physicsList.push_back(b);
    if (b->hookMask_ & HookLateFrame) S().lateList.push_back(b);
    if (b->hookMask_ & HookGui) S().guiList.push_back(b);
    // During a batch the activation is left to endBatch.
    if (c.owner().activeInHierarchy() && !inBatch()) activate(*b);
}

void Engine::objectBecameActive(SceneObject& o) {
    if (inBatch()) return;
    // The state is tested again for each behaviour because a hook of an earlier one may deactivate
    // the object, and the rest must then not be enabled.
    forEachBehaviour(o, [&](Behaviour& b) {
        if (o.activeInHierarchy()) activate(b);
    });
}

void Engine::objectBecameInactive(SceneObject& o) {
    forEachBehaviour(o, [](Behaviour& b) { deactivate(b); });
}

void Engine::behaviourEnabledChanged(Behaviour& b) {
    // On an inactive object only the flag changes; activate reads it when the object becomes
    // active.
    if (!b.owner().activeInHierarchy() || inBatch() || b.destroyPending()) return;
    if (b.enabled())
        activate(b);
    else
        deactivate(b);
}

// Safe to repeat: the flags let onCreate run once, and onEnable once until the next deactivate.
// Each flag is set before its hook, so a hook that leads back here does not run itself again.
void Engine::activate(Behaviour& b) {
    if (b.destroyPending()) return;
    if (!b.created_) {
        b.created_ = true;
        guarded(&b, "onCreate", [&] { b.onCreate(); });
    }
    // Tested after onCreate, which may have disabled the behaviour or deactivated its object.
    if (b.enabled_ && !b.enableCalled_ && b.owner().activeInHierarchy()) {
        // Set before the call so that a behaviour disabling itself inside onEnable still gets its
        // onDisable.
        b.enableCalled_ = true;
        guarded(&b, "onEnable", [&] { b.onEnable(); });
        // startQueued_ keeps a behaviour that is switched off and on before its start from
        // entering the list twice.
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            S().pendingStarts.push_back(&b);
        }
    }
}

void Engine::deactivate(Behaviour& b) {
    // Routines stop even when onEnable never ran; onDisable is called only to match an earlier
    // onEnable.
    Routines::stopAllOf(b);
    if (b.enableCalled_) {
        b.enableCalled_ = false;
        guarded(&b, "onDisable", [&] { b.onDisable(); });
    }
}

void Engine::destroyHooks(Behaviour& b) {
    deactivate(b);
    // A behaviour that was never activated, such as one on an object that stayed inactive, gets no
    // onDestroy.
    if (b.created_) guarded(&b, "onDestroy", [&] { b.onDestroy(); });
}

void Engine::runPendingStarts() {
    auto& list = S().pendingStarts;
    // Walked by index because onStart may enable more behaviours, which grows the list; those are
    // started in this same pass.
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        // Cleared before the tests, so a behaviour skipped here can be queued again when it is
        // next enabled.
        b->startQueued_ = false;
        if (b->started_ || !b->enabled_ || b->destroyPending() || b->owner().destroyPending() ||
            !b->owner().activeInHierarchy())
            continue;
        // Set before the call, so an onStart that throws is not tried again.
        b->started_ = true;
        guarded(b, "onStart", [&] { b->onStart(); });
    }
    list.clear();
}

// ---- destruction ----

void Engine::requestDestroy(SceneObject& o) {
    if (o.destroyPending_) return;
    o.destroyPending_ = true;
    ++SceneObject::hierarchyVersion_;
    S().pendingDestroy.push_back(&o);
}

void Engine::requestDestroy(Component& c) {
    // A transform cannot be removed alone; it goes with its object.
    if (c.destroyPending_ || dynamic_cast<Transform*>(&c)) return;
    c.destroyPending_ = true;
    ++SceneObject::hierarchyVersion_;
    S().pendingComponentDestroy.push_back(&c);
}

// Runs the hooks and puts the object in the graveyard without freeing it; flushDestroyed deletes
// it later, so pointers to it stay valid during the hooks.
void Engine::destroyNow(SceneObject* o, bool detach) {
    // Children first, so a parent's onDestroy still finds itself whole.
    auto kids = o->children_;
    // Walks a copy, as hooks may change the child list. Children do not detach themselves because
    // the whole list is cleared below.
    for (SceneObject* c : kids) destroyNow(c, false);
    o->children_.clear();  // all gone: one clear, not a search per child
    o->destroyPending_ = true;
    forEachBehaviour(*o, [](Behaviour& b) { destroyHooks(b); });
    forEachSubsystem([&](Subsystem& s) { s.objectDestroyed(*o); });
    if (o->parent_ && detach) std::erase(o->parent_->children_, o);
    o->parent_ = nullptr;
    S().graveyard.push_back(o);
    // With a parent and its child both pending, the parent buries the child first, and
    // flushDestroyed then finds it here and skips it.
    S().buried.insert(o);
}

void Engine::flushDestroyed() {
    State& s = S();
    // Repeats because onDisable and onDestroy may request more destructions. Each round moves the
    // pending lists out, so new requests do not disturb the walk.
    while (!s.pendingDestroy.empty() || !s.pendingComponentDestroy.empty()) {
        auto comps = std::move(s.pendingComponentDestroy);
        s.pendingComponentDestroy.clear();
        for (Component* c : comps) {
            if (c->owner().destroyPending()) continue;  // goes with its object
            if (auto* b = dynamic_cast<Behaviour*>(c)) destroyHooks(*b);
            s.componentGraveyard.push_back(c);
        }
        auto objs = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        for (SceneObject* o : objs)
            if (!s.buried.count(o)) destroyNow(o);
    }
    if (s.graveyard.empty() && s.componentGraveyard.empty()) return;
    ++SceneObject::hierarchyVersion_;  // what goes now may still be kept as found

    // Every address about to go is gathered first, so each engine list is purged in one pass,
    // before anything is deleted and while its pointers are still valid.
    std::unordered_set<const void*> dead;
    std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
        dead.insert(o);
        for (auto& c : o->components()) dead.insert(c.get());
    };
    for (SceneObject* o : s.graveyard) collect(o);
    for (Component* c : s.componentGraveyard) dead.insert(c);
    auto isDead = [&](const void* p) { return dead.count(p) > 0; };
    for (auto* list : {&s.frameList, &s.physicsList, &s.lateList, &s.guiList, &s.pendingStarts})
        std::erase_if(*list, [&](Behaviour* b) { return isDead(b); });
    std::erase_if(s.objects, [&](SceneObject* o) { return isDead(o); });
    std::erase_if(s.batchObjects, [&](SceneObject* o) { return isDead(o); });

    auto comps = std::move(s.componentGraveyard);
    s.componentGraveyard.clear();
    for (Component* c : comps) {
        // The owner's deletion below frees this component too.
        if (dead.count(&c->owner())) continue;
        auto& v = c->owner_->components_;
        // The owner holds the component by unique_ptr, so erasing the entry deletes it.
        std::erase_if(v, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objs = std::move(s.graveyard);
    s.graveyard.clear();
    s.buried.clear();
    // The index lets go of the objects before their memory is freed.
    Scene::indexRemove(objs);
    for (SceneObject* o : objs) delete o;
}

// ---- scenes ----

void Engine::replaceScene(const std::function<void()>& builder) {
    State& s = S();
    // The new scene is built beside the old one, none of its hooks run yet, and takes the old one's
    // place only once it is whole: a build that fails (a component that cannot be made, no memory
    // left) goes, and the old scene stays as it was.
    const std::unordered_set<SceneObject*> before(s.objects.begin(), s.objects.end());
    beginBatch();
    try {
        builder();
    } catch (...) {
        // Only new roots are requested, since destroyNow takes their children along. The snapshot
        // in before tells them from the old scene's objects.
        for (SceneObject* o : std::vector<SceneObject*>(s.objects))
            if (!o->parent_ && !before.count(o)) requestDestroy(*o);
        flushDestroyed();
        // Closed by hand, because endBatch would run the creation hooks. Inside an outer batch the
        // depth stays above 0 and that batch's remaining objects are kept.
        if (--s.batchDepth == 0) s.batchObjects.clear();
        throw;
    }
    // A surviving root keeps its children, as the flag is read on roots only.
    for (SceneObject* o : std::vector<SceneObject*>(s.objects))
        if (!o->parent_ && !o->survives_ && before.count(o)) requestDestroy(*o);
    // The old scene's onDestroy hooks run here, ahead of the new scene's onCreate in endBatch.
    flushDestroyed();
    endBatch();
    forEachSubsystem([&](Subsystem& sub) { sub.sceneLoaded(); });
}

void Engine::reset() {
    State& s = S();
    // Loops because an onDestroy hook may create objects; it ends when a round leaves none.
    while (!s.objects.empty()) {
        auto current = s.objects;
        for (SceneObject* o : current)
            if (!o->parent_) requestDestroy(*o);
        flushDestroyed();
    }
    Routines::stopAll();
    s.pendingStarts.clear();
    s.accumulator = 0;
    s.smoothedOnce = false;
    s.suspended = false;
    // Any open batch is dropped, and its endBatch then does nothing.
    s.batchDepth = 0;
    s.batchObjects.clear();
    Time::delta_ = Time::unscaledDelta_ = Time::smoothDelta_ = 0;
    Time::timeScale_ = 1;
    Time::time_ = Time::unscaledTime_ = 0;
    Time::frames_ = 0;
    Time::inPhysicsStep_ = false;
}

float Engine::physicsAccumulator() { return float(S().accumulator); }

bool Engine::gameSuspended() {
    // One subsystem saying yes is enough, and the rest are not asked.
    for (const State::Joined& j : S().subsystems)
        if (j.subsystem->suspendsGame()) return true;
    return false;
}

}  // namespace skipper
