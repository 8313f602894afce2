#pragma once
// Follows which pairs of colliders touch from one step to the next and calls the behaviours' hooks:
// onTriggerEnter/Stay/Exit for pairs with a trigger, onContact when a solid pair starts touching
// (see Collider.h for who hears what).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

class btCollisionDispatcher;
class btCollisionObject;

namespace skipper {

class ContactTracker {
public:
    explicit ContactTracker(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    // Reads the pairs Bullet holds after step number `step` and calls the hooks.
    void dispatch(uint64_t step);
    // The collider's pairs end without an exit callback.
    void dropPairsOf(const Collider* c);
    // Where the pair whose hook runs now touches (world): between the two surfaces at the deepest
    // contact. Kept after the hook, until the next.
    static glm::vec3 currentPoint();

private:
    struct PairState {
        Handle<Collider> a, b;  // as reported: a belongs to the object of the lower uid
        bool trigger = false;
        uint64_t seen = 0;
    };
    struct Found {
        uint64_t key = 0;
        size_t first = 0;  // the first of Bullet's manifolds for the pair
        const btCollisionObject *a = nullptr, *b = nullptr;
        float depth = 1e30f;
        int indexA = 0, indexB = 0;
        glm::vec3 point{0.0f};
    };
    enum class Hook { Enter, Stay, Exit, Contact };
    struct Event {
        Hook hook;
        uint64_t key;
        Handle<Collider> a, b;
        glm::vec3 point{0.0f};
    };

    void collectPairs();
    void deliver(Hook hook, Collider& self, Collider& other);

    btCollisionDispatcher& dispatcher_;
    std::unordered_map<uint64_t, PairState> pairs_;
    // This step's pairs in the order Bullet found them, and its events; kept from step to step
    // so that a step allocates nothing once they have grown.
    std::vector<Found> found_;
    std::vector<size_t> keptAt_;  // open addressing by pair: where in found_ each pair is kept
    std::vector<Event> events_;
};

}  // namespace skipper
