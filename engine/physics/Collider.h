#pragma once
// A collision shape on an object. It belongs to the nearest RigidBody at or above its object
// (one compound body), or is static. Triggers report overlaps instead of colliding.
// A pair of colliders reports only if at least one side has a body: a trigger pair calls
// onTriggerEnter once, onTriggerStay on every step it overlaps (the entering one included) and
// onTriggerExit once when it parts; a solid pair calls onContact once each time it starts touching
// (a body and a kinematic or static collider, or two bodies). Callbacks go to every
// behaviour of the collider's object and of its body's object (once if they are the same
// object), enabled or not, while the object is active. Disabling, deactivating or destroying a
// collider drops its pairs without an exit callback.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace skipper {

class RigidBody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    glm::vec3 center{0};  // in the object's own axes
    bool isTrigger = false;

    // The body this collider is part of; absent (explaining why) when it is static.
    Handle<RigidBody> attachedRigidbody() const;

    // A plain description of the shape, in the object's own axes, before the object's scale.
    struct Shape {
        enum Kind { Box, Sphere, Capsule, ConvexHull } kind = Box;
        glm::vec3 size{1};                               // box: full extents
        float radius = 0.5f;                             // sphere, capsule
        float height = 2.0f;                             // capsule: end to end, caps included
        int axis = 1;                                    // capsule: 0 x, 1 y, 2 z
        const std::vector<glm::vec3>* points = nullptr;  // convex hull
    };
    virtual Shape shape() const = 0;
    // Empty when the shape can be built; otherwise what is wrong with it.
    std::string shapeProblem() const;

    void onCreate() override;
    void onDisable() override;

    struct Record;  // the simulation's side (owned by the BodyMirror)

private:
    friend class BodyMirror;
    Record* record_ = nullptr;
};

}  // namespace skipper
