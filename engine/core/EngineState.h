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
    uint64_t subsystemsChanged = 0;  // counts joins, leaves and reorders
    std::vector<std::string> frameOrder;
    uint64_t nextJoin = 0;
    double accumulator = 0;
    bool smoothedOnce = false;
    bool suspended = false;
};

State& S();

// In place order. A service may join (at first use) or leave from inside a hook of another, so
// after such a change the walk finds the next one after the last visited: one that joins further
// on is still visited in this pass, one that left is not. Unchanged, the next is the next in line.
template <class F>
void forEachSubsystem(F&& f) {
    State& s = S();
    auto& list = s.subsystems;
    for (size_t i = 0; i < list.size();) {
        const uint64_t changes = s.subsystemsChanged;
        const std::pair<int, uint64_t> last = list[i].key();
        f(*list[i].subsystem);
        if (s.subsystemsChanged == changes) {
            ++i;
            continue;
        }
        i = size_t(std::upper_bound(list.begin(), list.end(), last,
                                    [](const auto& key, const State::Joined& j) { return key < j.key(); }) -
                   list.begin());
    }
}

}  // namespace skipper::engine_state
