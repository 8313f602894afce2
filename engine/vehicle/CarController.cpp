#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/vehicle/VehicleInput.h"

namespace skipper {

namespace {

float taper(float headroom) { return std::clamp(headroom, 0.0f, 1.0f); }  // fades over the last 1 m/s

}  // namespace

struct CarController::Impl final : PhysicsWorld::StepListener {
    explicit Impl(CarController& c) : car(c) {}

    CarController& car;
    Handle<RigidBody> body;
    RaycastVehicle vehicle;
    // A parked car that has stood still a while sleeps without its vehicle: no wheel rays, no
    // suspension, nothing in the step, until something wakes it or it is driven again.
    int stillSteps = 0;
    glm::vec3 lastAt{0.0f};
    bool parked = false;
    static constexpr int kStepsBeforeParking = 25;  // half a second still

    void tune(float mass) {
        for (int i = 0; i < 4; ++i) {
            RaycastVehicle::Wheel w;
            float x = (i % 2 == 0 ? -1.0f : 1.0f) * car.wheelHalfTrack;
            float z = i < 2 ? car.frontAxle : car.rearAxle;
            w.connection = {x, car.connectionHeight, z};
            w.suspensionRestLength = car.suspensionRestLength;
            w.radius = car.wheelRadius;
            w.suspensionStiffness = car.suspensionStiffness;
            w.dampingCompression = car.dampingCompression;
            w.dampingRelaxation = car.dampingRelaxation;
            w.frictionSlip = car.grip;
            w.rollInfluence = car.rollInfluence;
            w.maxSuspensionForce = mass * 100.0f;  // far above what holding the car up needs
            vehicle.tune(i, w);
        }
    }

    bool driven(int wheel) const {
        switch (car.drive) {
            case Drive::Front: return wheel < 2;
            case Drive::Rear: return wheel >= 2;
            case Drive::All: return true;
        }
        return true;
    }

    void beforeSimulate(float dt) override {
        // A parked car asleep costs this test and nothing else; its body going away is heard of
        // in bodyRemoved, being made kinematic or touched wakes its chassis.
        if (parked && (!car.enabled() || !car.engineRunning) && vehicle.asleep()) return;
        if (!body) body = car.getComponent<RigidBody>();
        bool active =
            body && RaycastVehicle::drivable(*body) && car.owner().activeInHierarchy() && !car.destroyPending();
        if (!active) {
            vehicle.park();
            parked = false;
            return;
        }
        if (stayParked()) return;
        vehicle.drive(*body, car.suspensionRestLength, car.wheelRadius);
        float mass = vehicle.chassisMass();
        tune(mass);

        float throttle = 0, brake = 0, steerInput = 0;
        if (car.readsDriver()) {
            throttle = std::max(VehicleInput::throttle(), Input::getKey(Key::W) ? 1.0f : 0.0f);
            brake = std::max(VehicleInput::brake(), Input::getKey(Key::S) ? 1.0f : 0.0f);
            steerInput = VehicleInput::steering() + (Input::getKey(Key::D) ? 1.0f : 0.0f) -
                         (Input::getKey(Key::A) ? 1.0f : 0.0f);
            steerInput = std::clamp(steerInput, -1.0f, 1.0f);
        }
        float maxStep = std::max(0.0f, car.steerSpeed) * dt;
        car.steer_ += std::clamp(steerInput - car.steer_, -maxStep, maxStep);

        float v = vehicle.forwardSpeed();

        float accel = 0, decel = 0;  // m/s^2: signed push along forward, and braking
        if (throttle > 0 && brake <= 0) {
            if (v < -0.5f)
                decel = car.brakeDeceleration * throttle;  // rolling back: stop first
            else
                accel = car.acceleration * throttle * taper(car.topSpeed - v);
        } else if (brake > 0 && throttle <= 0) {
            if (v > 0.5f)
                decel = car.brakeDeceleration * brake;
            else
                accel = -car.acceleration * brake * taper(car.reverseSpeed + v);
        } else if (brake > 0) {
            decel = car.brakeDeceleration * brake;
        } else if (std::abs(v) < 0.5f) {
            decel = car.handBrakeDeceleration;  // no pedal and nearly still: hold (also on a ramp)
        } else {
            decel = car.coastDeceleration;
        }
        if (!car.enabled() || !car.engineRunning) {
            accel = 0;
            decel = std::max(decel, car.handBrakeDeceleration);  // parked
        }
        float hand = std::clamp(car.handBrakeInput, 0.0f, 1.0f);
        if (hand > 0) {
            accel *= 1 - hand;
            decel = std::max(decel, hand * car.handBrakeDeceleration);
        }

        // The brakes act after the step has already moved the car by its new velocity, so a car
        // standing on a slope would creep; standing still, the brakes take the slope's pull here.
        if (accel == 0 && decel > 0 && std::abs(v) < 1.0f && vehicle.wheelsOnGround() >= 3)
            vehicle.holdOnSlope(mass, decel);

        int drivenWheels = 0;
        for (int i = 0; i < 4; ++i) drivenWheels += driven(i);
        float steerRadians = car.steer_ * car.maxSteerAngle * float(M_PI / 180.0);
        for (int i = 0; i < 4; ++i) {
            bool push = accel != 0 && driven(i);
            // The brake is the largest impulse a wheel may use per step to stop rolling.
            vehicle.control(i, push ? accel * mass / float(drivenWheels) : 0.0f, push ? 0.0f : decel * mass * dt / 4.0f,
                            i < 2 ? steerRadians : 0.0f);
        }
    }

    // Whether the car sleeps this step; wakes it when it is touched, pushed or taken over.
    bool stayParked() {
        const bool holding = !car.enabled() || !car.engineRunning;
        if (parked) {
            if (holding && vehicle.asleep()) return true;
            parked = false;
            stillSteps = 0;
            return false;
        }
        if (!vehicle.acting()) return false;
        // Still by where it stands: its velocity between steps carries a step of gravity that the
        // suspension takes out again.
        const glm::vec3 at = vehicle.chassisPosition();
        const bool still = glm::length(at - lastAt) < 1e-3f && vehicle.chassisSpin() < 0.05f;
        lastAt = at;
        stillSteps = holding && still && vehicle.wheelsOnGround() == 4 ? stillSteps + 1 : 0;
        if (stillSteps < kStepsBeforeParking) return false;
        vehicle.sleep();
        parked = true;
        return true;
    }

    void afterSimulate(float) override {
        if (parked || !vehicle.acting()) return;
        for (int i = 0; i < 4 && i < int(car.wheelObjects.size()); ++i) {
            SceneObject* w = car.wheelObjects[size_t(i)].get();
            if (!w) continue;
            glm::vec3 position;
            glm::quat rotation;
            vehicle.wheelPose(i, position, rotation);
            w->transform().setPosition(position);
            w->transform().setRotation(rotation);
        }
    }

    void bodyRemoved(const RigidBody& rb) override {
        if (body.get() == &rb) {
            vehicle.drop();
            body = {};
        }
    }
};

CarController::CarController() { PhysicsWorld::instance(); }

CarController::~CarController() {
    if (impl_) PhysicsWorld::instance().removeListener(impl_.get());
}

void CarController::onCreate() {
    if (impl_) return;
    impl_ = std::make_unique<Impl>(*this);
    PhysicsWorld::instance().addListener(impl_.get());
}

float CarController::forwardSpeed() const {
    auto rb = getComponent<RigidBody>();
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

bool CarController::asleep() const { return impl_ && impl_->parked; }

int CarController::wheelsOnGround() const {
    if (impl_ && impl_->parked) return 4;  // it parked standing on all four
    return impl_ ? impl_->vehicle.wheelsOnGround() : 0;
}

}  // namespace skipper

SKIPPER_TYPE(skipper::CarController, "CarController") {
    using skipper::CarController;
    type.base<skipper::Behaviour>();
    type.field("engineRunning", &CarController::engineRunning);
    type.field("handBrakeInput", &CarController::handBrakeInput);
    type.field("isDriverControl", &CarController::isDriverControl);
    type.field("drive", &CarController::drive, {"Front", "Rear", "All"});
    type.field("topSpeed", &CarController::topSpeed);
    type.field("reverseSpeed", &CarController::reverseSpeed);
    type.field("acceleration", &CarController::acceleration);
    type.field("brakeDeceleration", &CarController::brakeDeceleration);
    type.field("coastDeceleration", &CarController::coastDeceleration);
    type.field("handBrakeDeceleration", &CarController::handBrakeDeceleration);
    type.field("maxSteerAngle", &CarController::maxSteerAngle);
    type.field("steerSpeed", &CarController::steerSpeed);
    type.field("grip", &CarController::grip);
    type.field("wheelRadius", &CarController::wheelRadius);
    type.field("wheelHalfTrack", &CarController::wheelHalfTrack);
    type.field("frontAxle", &CarController::frontAxle);
    type.field("rearAxle", &CarController::rearAxle);
    type.field("connectionHeight", &CarController::connectionHeight);
    type.field("suspensionRestLength", &CarController::suspensionRestLength);
    type.field("suspensionStiffness", &CarController::suspensionStiffness);
    type.field("dampingCompression", &CarController::dampingCompression);
    type.field("dampingRelaxation", &CarController::dampingRelaxation);
    type.field("rollInfluence", &CarController::rollInfluence);
    type.field("wheelObjects", &CarController::wheelObjects);
}
