#pragma once
// A simulated body. Colliders on its object and below it (down to the next body) form its shape.
// Dynamic bodies write their pose to the transform after each step; kinematic bodies follow their
// transform (and so their parents); a transform moved by game code moves its body at the next step.
//
// Forces and torques are continuous: they add up until the next simulation step and act over it.
// The body takes part while its object is active (its enabled flag does not matter).
// Units: metres, seconds, kilograms; angular velocity in radians per second about world axes, with
// the rotation sense of glm quaternions (a positive torque about +y turns +z toward +x).
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace skipper {

class RigidBody final : public Behaviour {
public:
    RigidBody();
    ~RigidBody() override;

    // Plain fields are applied at the next step; the setters say so where it reads better.
    float mass = 1.0f;
    float drag = 0.0f;  // linear: velocity loses drag*dt of itself per step (roughly)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    glm::bvec3 freezePosition{false};  // world axes
    glm::bvec3 freezeRotation{false};  // world axes

    void setMass(float m);
    void setKinematic(bool on);

    // World velocity of the body's origin (the object's position), metres per second.
    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(glm::vec3 v);
    float speed() const { return glm::length(velocity_); }
    // World axes, radians per second.
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(glm::vec3 w);

    void addForce(glm::vec3 worldForce);
    // In the body's own axes as it stands now: +z is its forward.
    void addRelativeForce(glm::vec3 localForce);
    void addTorque(glm::vec3 worldTorque);

    // Forces and torques waiting for the next step.
    glm::vec3 pendingForce() const { return force_; }
    glm::vec3 pendingTorque() const { return torque_; }

    void onCreate() override;

    struct Record;  // the simulation's side of this body (owned by the BodyMirror)

private:
    friend class BodyMirror;
    Record* record_ = nullptr;
    glm::vec3 velocity_{0}, angularVelocity_{0};
    glm::vec3 force_{0}, torque_{0};
    bool velocityDirty_ = false, angularVelocityDirty_ = false;
};

}  // namespace skipper
