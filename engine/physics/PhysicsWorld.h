#pragma once
// The physics world: a process-wide service that joins the frame as a Subsystem the first time it
// is used. At each step its BodyMirror takes the components over into Bullet and its ContactTracker
// calls the trigger and contact hooks (see Physics.h for the public face). Bullet stays in the .cpp
// files and the folder's private headers; the vehicle layer's cars use RaycastVehicle.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"

namespace skipper {

class Collider;
class RigidBody;

class PhysicsWorld final : public Subsystem {
public:
    std::string_view place() const override { return "physics"; }
    static PhysicsWorld& instance();

    // Engine parts that act inside a step (the vehicle) listen here.
    class StepListener {
    public:
        virtual ~StepListener() = default;
        // After the transforms were taken over, before the simulation advances.
        virtual void beforeSimulate(float dt) {}
        // After the simulation advanced and poses were written, before callbacks.
        virtual void afterSimulate(float dt) {}
        // The body's simulation object is about to go away.
        virtual void bodyRemoved(const RigidBody& body) {}
    };
    void addListener(StepListener* l);
    void removeListener(StepListener* l);

    void syncTransforms();
    void simulate(float dt);
    bool autoSimulation() const;
    void setAutoSimulation(bool on);
    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);
    uint64_t stepCount() const;

    // Called by the components.
    void bodyCreated(RigidBody& b);
    void bodyDestroyed(RigidBody& b);
    void colliderCreated(Collider& c);
    void colliderDisabled(Collider& c);
    void colliderDestroyed(Collider& c);

    // Subsystem
    void physicsStep(float dt) override;

    struct Impl;

private:
    friend class Engine;          // Engine::joined makes the one instance
    friend class RaycastVehicle;  // reaches the Bullet world through BulletWorld.h
    Impl& impl() { return *impl_; }
    PhysicsWorld();
    ~PhysicsWorld() override;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
