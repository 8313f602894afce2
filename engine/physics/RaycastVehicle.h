#pragma once
// Bullet's raycast vehicle on a RigidBody's simulation object, for the vehicle layer's cars: four
// wheels, each cast down from where its suspension is mounted, standing on solid things only
// (triggers and the chassis itself are looked through). Wheels 0 and 1 are the front pair.
// Bullet stays in the .cpp file; the vehicle acts while it is in the world (drive) and not after
// park or drop.
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace skipper {

class RigidBody;

class RaycastVehicle {
public:
    // One wheel's tuning; the mounting point is in the chassis' own space.
    struct Wheel {
        glm::vec3 connection{0.0f};
        float suspensionRestLength = 0, radius = 0, suspensionStiffness = 0;
        float dampingCompression = 0, dampingRelaxation = 0;
        float frictionSlip = 0, rollInfluence = 0, maxSuspensionForce = 0;
    };

    RaycastVehicle();
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // Whether the body has a simulation object now that forces move (not a kinematic one).
    static bool drivable(const RigidBody& body);
    // Puts the vehicle on the (drivable) body's simulation object, built anew with four wheels of
    // this rest length and radius when that object changed, and into the world. The chassis is
    // kept awake: asleep it would gather the suspension's pushes and jump when woken.
    void drive(const RigidBody& body, float suspensionRestLength, float wheelRadius);
    // Out of the world; the wheels stay built.
    void park();
    // Out of the world, the chassis and the wheels forgotten.
    void drop();
    bool acting() const;
    // Out of the world with the chassis put to sleep where it stands: it costs the step nothing
    // until something touches, pushes or moves it (then asleep() turns false).
    void sleep();
    bool asleep() const;

    // Where the chassis stands (its origin) and how fast it turns (rad/s).
    glm::vec3 chassisPosition() const;
    float chassisSpin() const;

    // The chassis' mass (1 for an immovable one).
    float chassisMass() const;
    // The chassis' velocity along its forward axis, m/s.
    float forwardSpeed() const;
    void tune(int wheel, const Wheel& tuning);
    // Wheels that touched the ground at the last step (none while not acting).
    int wheelsOnGround() const;
    // Pushes the chassis against the pull of the slope it stands on, up to `deceleration` (m/s^2).
    void holdOnSlope(float mass, float deceleration);
    // Engine force (N), brake (the largest impulse the wheel may use per step to stop rolling) and
    // steering angle (radians) of one wheel for the next step.
    void control(int wheel, float engineForce, float brake, float steering);
    // The wheel's pose in the world after the step.
    void wheelPose(int wheel, glm::vec3& position, glm::quat& rotation);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
