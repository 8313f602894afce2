#pragma once
// A car on four wheels: the physics layer's RaycastVehicle on the RigidBody of the same object
// (engine force on the driven wheels, steering on the front pair, brakes, spring-and-damper
// suspension).
//
// The controller reads the player (VehicleInput plus keys W throttle, S brake/reverse, A/D steer)
// only while it is enabled, the engine runs and it is under driver control. Otherwise the pedals
// are released and the wheel returns to centre; a car whose controller is disabled or whose
// engine is off holds itself with the parking brake, so parked cars do not roll away.
// handBrakeInput (0..1) brakes all four wheels whatever the state; 1 holds the car on a ramp.
// While the body is kinematic (a stowed car) the wheels do nothing. A parked car that stands still
// sleeps and costs nothing in the physics step (see asleep()).
//
// The tuning is per unit of mass, so it holds whatever mass the RigidBody has:
//   top speed 8 m/s forward, 3 m/s in reverse (S once nearly stopped), reached with 5 m/s^2 at
//   full throttle, tapering off over the last 1 m/s; service brake 8 m/s^2 (from 8 m/s the car
//   stops in about 4 m); lifting off coasts down at 1.5 m/s^2, and below 0.5 m/s with no pedal
//   the car holds itself; the hand brake and the parking brake hold with up to 12 m/s^2, and a
//   held car also takes the pull of a slope so it does not creep down a ramp;
//   grip (friction slip) 1.2; steering up to 30 degrees, moving at 2.5 full locks per second;
//   suspension stiffness 40 per unit mass (5 cm of sag), damping 4 in compression and 3 in
//   rebound, rest length 0.3 m, roll influence 0.1.
//   Default wheels: radius 0.35 m, at x = +-0.8 m, z = +1.3 m (front) and -1.3 m (rear), the
//   suspension mounted at y = 0.6 m above the object's origin: at rest the origin stands at about
//   ground level. Give the chassis a collider whose bottom clears the ground (0.4 m or so).
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace skipper {

class RigidBody;

class CarController final : public Behaviour {
public:
    CarController();
    ~CarController() override;

    bool engineRunning = false;
    float handBrakeInput = 0;  // 0..1
    bool isDriverControl = true;

    enum class Drive { Front, Rear, All };
    Drive drive = Drive::All;
    float topSpeed = 8.0f;                // m/s
    float reverseSpeed = 3.0f;            // m/s
    float acceleration = 5.0f;            // m/s^2 at full throttle
    float brakeDeceleration = 8.0f;       // m/s^2 at full brake
    float coastDeceleration = 1.5f;       // m/s^2 with no pedal
    float handBrakeDeceleration = 12.0f;  // m/s^2 at hand brake 1 (and the parking brake)
    float maxSteerAngle = 30.0f;          // degrees
    float steerSpeed = 2.5f;              // full locks per second
    float grip = 1.2f;                    // friction slip of the tyres

    float wheelRadius = 0.35f;
    float wheelHalfTrack = 0.8f;    // x of the wheels
    float frontAxle = 1.3f;         // z of the front wheels
    float rearAxle = -1.3f;         // z of the rear wheels
    float connectionHeight = 0.6f;  // y where the suspension is mounted
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 40.0f;
    float dampingCompression = 4.0f;
    float dampingRelaxation = 3.0f;
    float rollInfluence = 0.1f;
    // Optional wheel models, front left, front right, rear left, rear right: placed at the wheels.
    std::vector<Handle<SceneObject>> wheelObjects;

    // Signed speed along the car's forward axis, m/s.
    float forwardSpeed() const;
    // The front wheels' angle now, degrees; positive turns right.
    float steeringAngle() const { return steer_ * maxSteerAngle; }
    // How many wheels touched the ground at the last step.
    int wheelsOnGround() const;
    // A car whose controller is off or whose engine is off, once it has stood still for half a
    // second on all four wheels, sleeps: its wheels leave the physics step until it is touched,
    // pushed, moved or driven again.
    bool asleep() const;
    // Whether the player's input reaches the car now.
    bool readsDriver() const { return enabled() && engineRunning && isDriverControl; }

    void onCreate() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    float steer_ = 0;  // -1..1, follows the wheel input at steerSpeed
    friend struct Impl;
};

}  // namespace skipper
