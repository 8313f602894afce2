#pragma once
// Engine-wide physics settings and manual stepping. The physics world joins the frame by itself
// the first time a body or collider exists; each fixed step of the frame then simulates once and
// dispatches that step's trigger and contact callbacks.
#include <cstdint>

#include <glm/vec3.hpp>

namespace skipper {

class Physics {
public:
    // Off: the frame's physics steps still run every onPhysicsStep but do not simulate; whoever
    // turned it off steps by hand with syncTransforms() and simulate().
    static void setAutoSimulation(bool on);
    static bool autoSimulation();

    // Takes over every transform moved since the last step (bodies, kinematic targets, colliders).
    static void syncTransforms();
    // Advances the simulation by dt seconds (one step of that length) and dispatches the trigger
    // and contact callbacks of that step. A dt of 0 or less does nothing.
    static void simulate(float dt);

    // Metres per second squared; (0, -9.81, 0) until changed.
    static glm::vec3 gravity();
    static void setGravity(glm::vec3 g);

    // Inside onContact (and the trigger hooks): where the pair touches, in world space, between the
    // two surfaces at their deepest point (an exit has none: the last point stays).
    static glm::vec3 contactPoint();

    // Simulation steps taken since the process started (automatic and manual).
    static uint64_t stepCount();
};

}  // namespace skipper
