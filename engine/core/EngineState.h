#pragma once
// What the engine's lifecycle (Engine.cpp) and its frame (EngineFrame.cpp) share: the live objects,
// the behaviours per hook, the work pending to the end of the frame and the joined subsystems.
// Only those two files include it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace skipper::engine_state {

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
        int place;
        uint64_t seq;
        auto key() const { return std::pair(place, seq); }
    };
    std::vector<Joined> subsystems;
    std::vector<std::string> frameOrder;
    uint64_t nextJoin = 0;
    double accumulator = 0;
    bool smoothedOnce = false;
    bool suspended = false;
};

State& S();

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

}  // namespace skipper::engine_state
