#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BodyMirror.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

namespace {

// A trigger pair begins when the shapes overlap; a solid pair when they come within this distance.
// Both last while Bullet keeps contact points for the pair (a small hysteresis against flicker).
constexpr float kContactBegin = 0.005f;

glm::vec3 current{0.0f};

}  // namespace

glm::vec3 ContactTracker::currentPoint() { return current; }

void ContactTracker::collectPairs() {
    found_.clear();
    int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        int u0 = o0->getUserIndex(), u1 = o1->getUserIndex();
        if (u0 <= 0 || u1 <= 0) continue;  // not one of ours
        bool swap = u0 > u1;
        Found f;
        f.key = (uint64_t(uint32_t(std::min(u0, u1))) << 32) | uint32_t(std::max(u0, u1));
        f.first = size_t(i);
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() < f.depth) {
                f.depth = pt.getDistance();
                f.a = swap ? o1 : o0;
                f.b = swap ? o0 : o1;
                f.indexA = swap ? pt.m_index1 : pt.m_index0;
                f.indexB = swap ? pt.m_index0 : pt.m_index1;
                f.point = gl((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            }
        }
        found_.push_back(f);
    }
    // A pair of bodies made of several shapes has a manifold for each pair of shapes: one entry
    // per pair, at its deepest point (the earlier manifold on a tie), in the order first found.
    // The entries are in that order already; a table of the pairs kept finds the repeats (a
    // parked car resting on the ground is a pair every step: 200 of them were sorted twice).
    size_t size = 16;
    while (size < found_.size() * 2) size *= 2;
    constexpr size_t kEmpty = ~size_t(0);
    keptAt_.assign(size, kEmpty);
    size_t kept = 0;
    for (size_t i = 0; i < found_.size(); ++i) {
        const uint64_t key = found_[i].key;
        size_t h = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
        while (keptAt_[h] != kEmpty && found_[keptAt_[h]].key != key) h = (h + 1) & (size - 1);
        if (keptAt_[h] == kEmpty) {
            keptAt_[h] = kept;
            found_[kept++] = found_[i];
            continue;
        }
        Found& k = found_[keptAt_[h]];
        if (found_[i].depth < k.depth) {
            const size_t first = k.first;
            k = found_[i];
            k.first = first;
        }
    }
    found_.resize(kept);
}

void ContactTracker::dispatch(uint64_t step) {
    collectPairs();
    std::vector<Event>& events = events_;
    events.clear();
    for (const Found& f : found_) {
        const uint64_t key = f.key;
        Collider::Record* ca = BodyMirror::colliderAt(f.a, f.indexA);
        Collider::Record* cb = BodyMirror::colliderAt(f.b, f.indexB);
        if (!ca || !cb || !ca->live || !cb->live) continue;
        bool trigger = BodyMirror::isColliderObject(f.a) && ca->collider->isTrigger;
        trigger = trigger || (BodyMirror::isColliderObject(f.b) && cb->collider->isTrigger);
        auto it = pairs_.find(key);
        if (it == pairs_.end()) {
            if (f.depth > (trigger ? 0.0f : kContactBegin)) continue;  // near, not touching yet
            PairState s;
            s.a = Handle<Collider>(ca->collider);
            s.b = Handle<Collider>(cb->collider);
            s.trigger = trigger;
            it = pairs_.emplace(key, s).first;
            events.push_back({trigger ? Hook::Enter : Hook::Contact, key, s.a, s.b, f.point});
        }
        it->second.seen = step;
        if (it->second.trigger) events.push_back({Hook::Stay, key, it->second.a, it->second.b, f.point});
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen == step) {
            ++it;
            continue;
        }
        if (it->second.trigger) events.push_back({Hook::Exit, it->first, it->second.a, it->second.b});
        it = pairs_.erase(it);
    }
    for (const Event& e : events) {
        // A callback may have deactivated one side since: its pair is gone then.
        if (e.hook != Hook::Exit && !pairs_.count(e.key)) continue;
        if (!e.a || !e.b) continue;
        if (e.hook != Hook::Exit) current = e.point;
        deliver(e.hook, *e.a, *e.b);
        if (e.hook != Hook::Exit && !pairs_.count(e.key)) continue;
        if (!e.a || !e.b) continue;
        deliver(e.hook, *e.b, *e.a);
    }
    events.clear();
}

// Every behaviour on the collider's object and on its body's object hears of `other`.
void ContactTracker::deliver(Hook hook, Collider& self, Collider& other) {
    SceneObject* own = &self.owner();
    SceneObject* bodyObject = BodyMirror::bodyObjectOf(self);
    Handle<Collider> otherHandle(&other);
    const uint32_t listens = hook == Hook::Contact ? HookContact : HookTrigger;
    for (SceneObject* o : {own, bodyObject == own ? nullptr : bodyObject}) {
        if (!o) continue;
        Handle<SceneObject> obj(o);
        for (size_t i = 0; obj && i < o->components().size(); ++i) {
            // Only behaviour types that have the hook have its bit.
            Component* c = o->components()[i].get();
            if (!(c->typeInfo().hookMask & listens)) continue;
            if (!o->activeInHierarchy() || !otherHandle) break;
            auto* b = static_cast<Behaviour*>(c);
            if (b->destroyPending()) continue;
            switch (hook) {
                case Hook::Enter: Engine::guarded(b, "onTriggerEnter", [&] { b->onTriggerEnter(other); }); break;
                case Hook::Stay: Engine::guarded(b, "onTriggerStay", [&] { b->onTriggerStay(other); }); break;
                case Hook::Exit: Engine::guarded(b, "onTriggerExit", [&] { b->onTriggerExit(other); }); break;
                case Hook::Contact: Engine::guarded(b, "onContact", [&] { b->onContact(other); }); break;
            }
        }
    }
}

void ContactTracker::dropPairsOf(const Collider* c) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a.get() == c || it->second.b.get() == c || !it->second.a || !it->second.b)
            it = pairs_.erase(it);
        else
            ++it;
    }
}

}  // namespace skipper
