#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace skipper {

namespace {
struct State {
    std::vector<SceneObject*> objects;  // live, in creation order
    uint64_t nextCreationIndex = 1;
    // Behaviours per hook, only those whose type overrides it, in creation order.
    std::vector<Behaviour*> frameList, physicsList, lateList, guiList;
    std::vector<Behaviour*> pendingStarts;
    std::vector<SceneObject*> pendingDestroy;
    std::vector<Component*> pendingComponentDestroy;
    std::vector<SceneObject*> graveyard;
    std::unordered_set<const SceneObject*> buried;  // what the graveyard holds
    std::vector<Component*> componentGraveyard;
    std::vector<SceneObject*> batchObjects;
    int batchDepth = 0;
    // Sorted by (place, join order); see forEachSubsystem.
    struct Joined {
        Subsystem* subsystem;
        Subsystem::Place place;
        uint64_t seq;
        auto key() const { return std::pair(int(place), seq); }
    };
    std::vector<Joined> subsystems;
    uint64_t nextJoin = 0;
    double accumulator = 0;
    bool smoothedOnce = false;
    bool suspended = false;
};
State& S() {
    static State s;
    return s;
}

// In place order. A service may join (at first use) or leave from inside a hook of another, so the
// walk finds the next one after the last visited each time: one that joins further on is still
// visited in this pass, one that left is not.
template <class F>
void forEachSubsystem(F&& f) {
    auto& list = S().subsystems;
    std::pair<int, uint64_t> last(-1, 0);
    for (;;) {
        auto next = std::upper_bound(list.begin(), list.end(), last,
                                     [](const auto& key, const State::Joined& j) { return key < j.key(); });
        if (next == list.end()) return;
        last = next->key();
        f(*next->subsystem);
    }
}

template <class F>
void forEachBehaviour(SceneObject& o, F&& f) {
    // Index walk: a hook may add components to this object.
    for (size_t i = 0; i < o.components().size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o.components()[i].get())) f(*b);
}

bool runnable(const Behaviour* b) {
    return b->enabled() && b->started() && !b->destroyPending() && b->owner().activeInHierarchy() &&
           !b->owner().destroyPending();
}

template <void (Behaviour::*Hook)()>
void runList(std::vector<Behaviour*>& list, const char* hookName) {
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!runnable(b)) continue;
        try {
            (b->*Hook)();
        } catch (const std::exception& e) {
            Engine::reportFault(b, hookName, e);
        } catch (...) {
            Engine::reportUnknownFault(b, hookName);
        }
    }
}
}  // namespace

const std::vector<SceneObject*>& Scene::objects() { return S().objects; }

void Engine::addSubsystem(Subsystem* s) {
    auto& list = S().subsystems;
    if (std::any_of(list.begin(), list.end(), [s](const State::Joined& j) { return j.subsystem == s; })) return;
    const State::Joined joined{s, s->place(), S().nextJoin++};
    list.insert(std::upper_bound(list.begin(), list.end(), joined,
                                 [](const State::Joined& a, const State::Joined& b) { return a.key() < b.key(); }),
                joined);
}
void Engine::removeSubsystem(Subsystem* s) {
    std::erase_if(S().subsystems, [s](const State::Joined& j) { return j.subsystem == s; });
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
    if (S().batchDepth > 0) S().batchObjects.push_back(o);
}

void Engine::beginBatch() { ++S().batchDepth; }
bool Engine::inBatch() { return S().batchDepth > 0; }

void Engine::endBatch() {
    if (S().batchDepth == 0 || --S().batchDepth > 0) return;
    auto batch = std::move(S().batchObjects);
    S().batchObjects.clear();
    std::unordered_set<const Object*> alive(S().objects.begin(), S().objects.end());
    for (SceneObject* o : batch)
        if (alive.count(o) && o->activeInHierarchy() && !o->destroyPending())
            forEachBehaviour(*o, [](Behaviour& b) { activate(b); });
}

void Engine::componentAttached(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    b->hookMask_ = c.typeInfo().hookMask;
    if (b->hookMask_ & HookFrame) S().frameList.push_back(b);
    if (b->hookMask_ & HookPhysicsStep) S().physicsList.push_back(b);
    if (b->hookMask_ & HookLateFrame) S().lateList.push_back(b);
    if (b->hookMask_ & HookGui) S().guiList.push_back(b);
    if (c.owner().activeInHierarchy() && !inBatch()) activate(*b);
}

void Engine::objectBecameActive(SceneObject& o) {
    if (inBatch()) return;
    forEachBehaviour(o, [&](Behaviour& b) {
        if (o.activeInHierarchy()) activate(b);
    });
}

void Engine::objectBecameInactive(SceneObject& o) {
    forEachBehaviour(o, [](Behaviour& b) { deactivate(b); });
}

void Engine::behaviourEnabledChanged(Behaviour& b) {
    if (!b.owner().activeInHierarchy() || inBatch() || b.destroyPending()) return;
    if (b.enabled())
        activate(b);
    else
        deactivate(b);
}

void Engine::activate(Behaviour& b) {
    if (b.destroyPending()) return;
    if (!b.created_) {
        b.created_ = true;
        guarded(&b, "onCreate", [&] { b.onCreate(); });
    }
    if (b.enabled_ && !b.enableCalled_ && b.owner().activeInHierarchy()) {
        b.enableCalled_ = true;
        guarded(&b, "onEnable", [&] { b.onEnable(); });
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            S().pendingStarts.push_back(&b);
        }
    }
}

void Engine::deactivate(Behaviour& b) {
    Routines::stopAllOf(b);
    if (b.enableCalled_) {
        b.enableCalled_ = false;
        guarded(&b, "onDisable", [&] { b.onDisable(); });
    }
}

void Engine::destroyHooks(Behaviour& b) {
    deactivate(b);
    if (b.created_) guarded(&b, "onDestroy", [&] { b.onDestroy(); });
}

void Engine::runPendingStarts() {
    auto& list = S().pendingStarts;
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        b->startQueued_ = false;
        if (b->started_ || !b->enabled_ || b->destroyPending() || b->owner().destroyPending() ||
            !b->owner().activeInHierarchy())
            continue;
        b->started_ = true;
        guarded(b, "onStart", [&] { b->onStart(); });
    }
    list.clear();
}

// ---- destruction ----

void Engine::requestDestroy(SceneObject& o) {
    if (o.destroyPending_) return;
    o.destroyPending_ = true;
    ++SceneObject::structureVersion_;
    S().pendingDestroy.push_back(&o);
}

void Engine::requestDestroy(Component& c) {
    if (c.destroyPending_ || dynamic_cast<Transform*>(&c)) return;
    c.destroyPending_ = true;
    ++SceneObject::structureVersion_;
    S().pendingComponentDestroy.push_back(&c);
}

void Engine::destroyNow(SceneObject* o, bool detach) {
    // Children first, so a parent's onDestroy still finds itself whole.
    auto kids = o->children_;
    for (SceneObject* c : kids) destroyNow(c, false);
    o->children_.clear();  // all gone: one clear, not a search per child
    o->destroyPending_ = true;
    forEachBehaviour(*o, [](Behaviour& b) { destroyHooks(b); });
    forEachSubsystem([&](Subsystem& s) { s.objectDestroyed(*o); });
    if (o->parent_ && detach) std::erase(o->parent_->children_, o);
    o->parent_ = nullptr;
    S().graveyard.push_back(o);
    S().buried.insert(o);
}

void Engine::flushDestroyed() {
    State& s = S();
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
    ++SceneObject::structureVersion_;  // what goes now may still be kept as found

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
        if (dead.count(&c->owner())) continue;
        auto& v = c->owner_->components_;
        std::erase_if(v, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objs = std::move(s.graveyard);
    s.graveyard.clear();
    s.buried.clear();
    Scene::indexRemove(objs);
    for (SceneObject* o : objs) delete o;
}

// ---- scenes ----

void Engine::replaceScene(const std::function<void()>& builder) {
    State& s = S();
    auto current = s.objects;
    for (SceneObject* o : current)
        if (!o->parent_ && !o->survives_) requestDestroy(*o);
    flushDestroyed();
    beginBatch();
    try {
        builder();
    } catch (const std::exception& e) {
        Log::error(std::string("scene build failed: ") + e.what());
    }
    endBatch();
    forEachSubsystem([&](Subsystem& sub) { sub.sceneLoaded(); });
}

void Engine::reset() {
    State& s = S();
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
    for (const State::Joined& j : S().subsystems)
        if (j.subsystem->suspendsGame()) return true;
    return false;
}

// ---- the frame ----

void Engine::frame(float unscaledDelta) {
    State& s = S();
    forEachSubsystem([&](Subsystem& sub) { sub.inputFrame(); });

    float unscaled = std::clamp(unscaledDelta, 0.0f, Time::kMaxDelta);
    forEachSubsystem([&](Subsystem& sub) { sub.serviceFrame(unscaled); });
    if (gameSuspended() != s.suspended) {
        s.suspended = !s.suspended;
        forEachSubsystem([&](Subsystem& sub) { sub.suspensionChanged(s.suspended); });
    }
    if (s.suspended) {
        // Only what covers the screen is drawn and answers input; the game resumes where it was.
        forEachSubsystem([&](Subsystem& sub) { sub.render(); });
        forEachSubsystem([&](Subsystem& sub) { sub.guiBegin(); });
        forEachSubsystem([&](Subsystem& sub) { sub.guiEnd(); });
        forEachSubsystem([&](Subsystem& sub) { sub.present(); });
        return;
    }
    Time::unscaledDelta_ = unscaled;
    Time::delta_ = unscaled * Time::timeScale_;
    if (!s.smoothedOnce) {
        Time::smoothDelta_ = Time::delta_;
        s.smoothedOnce = true;
    } else {
        Time::smoothDelta_ += (Time::delta_ - Time::smoothDelta_) * 0.2f;
    }
    Time::time_ += Time::delta_;
    Time::unscaledTime_ += unscaled;
    ++Time::frames_;

    runPendingStarts();

    s.accumulator += Time::delta_;
    const double step = Time::fixedDelta_;
    while (s.accumulator + 1e-7 >= step) {
        s.accumulator -= step;
        Time::inPhysicsStep_ = true;
        runList<&Behaviour::onPhysicsStep>(s.physicsList, "onPhysicsStep");
        forEachSubsystem([&](Subsystem& sub) { sub.physicsStep(float(step)); });
        Time::inPhysicsStep_ = false;
        if (Time::timeScale_ == 0) {
            s.accumulator = 0;
            break;
        }
    }

    forEachSubsystem([&](Subsystem& sub) { sub.pointerEvents(); });

    runList<&Behaviour::onFrame>(s.frameList, "onFrame");
    Routines::stepAll();
    runList<&Behaviour::onLateFrame>(s.lateList, "onLateFrame");

    forEachSubsystem([&](Subsystem& sub) { sub.render(); });
    forEachSubsystem([&](Subsystem& sub) { sub.guiBegin(); });
    runList<&Behaviour::onGui>(s.guiList, "onGui");
    forEachSubsystem([&](Subsystem& sub) { sub.guiEnd(); });
    forEachSubsystem([&](Subsystem& sub) { sub.present(); });

    flushDestroyed();
    if (!SceneManager::pendingLoad().empty()) {
        std::string name = SceneManager::pendingLoad();
        try {
            SceneManager::loadNow(name);
        } catch (const SceneLoadError&) {
            // Already logged; the current scene goes on.
        }
    }
    Log::flush();
}

}  // namespace skipper
