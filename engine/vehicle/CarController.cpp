#include "engine/vehicle/CarController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/vehicle/VehicleInput.h"

namespace skipper {

namespace {

// Wheels stand on solid things only: triggers and the car itself are looked through.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Closest : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self = nullptr;
            Closest(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || !o->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        };
        Closest ray(from, to);
        ray.self = chassis_;
        world_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
        if (!body) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return body;
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* chassis_;
};

float taper(float headroom) { return std::clamp(headroom, 0.0f, 1.0f); }  // fades over the last 1 m/s

}  // namespace

struct CarController::Impl final : PhysicsWorld::StepListener {
    explicit Impl(CarController& c) : car(c) {}
    ~Impl() override { drop(); }

    CarController& car;
    Handle<RigidBody> body;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool acting = false;  // the vehicle is an action of the world
    // A parked car that has stood still a while sleeps without its vehicle: no wheel rays, no
    // suspension, nothing in the step, until something wakes it or it is driven again.
    int stillSteps = 0;
    btVector3 lastAt{0, 0, 0};
    bool parked = false;
    static constexpr int kStepsBeforeParking = 25;  // half a second still

    void drop() {
        if (acting) PhysicsWorld::instance().bulletWorld().removeAction(vehicle.get());
        acting = false;
        vehicle.reset();
        raycaster.reset();
        chassis = nullptr;
    }

    void build(btRigidBody* b) {
        drop();
        chassis = b;
        btDiscreteDynamicsWorld& world = PhysicsWorld::instance().bulletWorld();
        raycaster = std::make_unique<WheelRaycaster>(world, b);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, b, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        for (int i = 0; i < 4; ++i)
            vehicle->addWheel(btVector3(0, 0, 0), down, axle, car.suspensionRestLength, car.wheelRadius, tuning, i < 2);
    }

    void tune(float mass) {
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle->getWheelInfo(i);
            float x = (i % 2 == 0 ? -1.0f : 1.0f) * car.wheelHalfTrack;
            float z = i < 2 ? car.frontAxle : car.rearAxle;
            w.m_chassisConnectionPointCS = btVector3(x, car.connectionHeight, z);
            w.m_suspensionRestLength1 = car.suspensionRestLength;
            w.m_maxSuspensionTravelCm = car.suspensionRestLength * 100.0f;
            w.m_wheelsRadius = car.wheelRadius;
            w.m_suspensionStiffness = car.suspensionStiffness;
            w.m_wheelsDampingCompression = car.dampingCompression;
            w.m_wheelsDampingRelaxation = car.dampingRelaxation;
            w.m_frictionSlip = car.grip;
            w.m_rollInfluence = car.rollInfluence;
            w.m_maxSuspensionForce = mass * 100.0f;  // far above what holding the car up needs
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
        if (!body) body = car.getComponent<RigidBody>();
        btRigidBody* b = body ? PhysicsWorld::instance().bulletBody(*body) : nullptr;
        bool active = b && !b->isKinematicObject() && car.owner().activeInHierarchy() && !car.destroyPending();
        if (!active) {
            if (acting) PhysicsWorld::instance().bulletWorld().removeAction(vehicle.get());
            acting = false;
            parked = false;
            return;
        }
        if (b != chassis || !vehicle) build(b);
        if (stayParked(*b)) return;
        if (!acting) {
            PhysicsWorld::instance().bulletWorld().addAction(vehicle.get());
            acting = true;
        }
        // A sleeping chassis would gather the suspension's pushes and jump when woken.
        if (b->getActivationState() != DISABLE_DEACTIVATION) b->forceActivationState(DISABLE_DEACTIVATION);

        float mass = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 1.0f;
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

        btVector3 forward = b->getWorldTransform().getBasis() * btVector3(0, 0, 1);
        float v = b->getLinearVelocity().dot(forward);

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
        int onGround = 0;
        for (int i = 0; i < 4; ++i) onGround += vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
        if (accel == 0 && decel > 0 && std::abs(v) < 1.0f && onGround >= 3) {
            btVector3 up = b->getWorldTransform().getBasis() * btVector3(0, 1, 0);
            btVector3 g = b->getGravity();
            btVector3 pull = g - up * g.dot(up);
            float along = pull.length();
            if (along > 1e-4f) b->applyCentralForce(-pull * mass * std::min(1.0f, decel / along));
        }

        int drivenWheels = 0;
        for (int i = 0; i < 4; ++i) drivenWheels += driven(i);
        float steerRadians = car.steer_ * car.maxSteerAngle * float(M_PI / 180.0);
        for (int i = 0; i < 4; ++i) {
            bool push = accel != 0 && driven(i);
            vehicle->applyEngineForce(push ? accel * mass / float(drivenWheels) : 0.0f, i);
            // Bullet takes the brake as the largest impulse a wheel may use per step to stop rolling.
            vehicle->setBrake(push ? 0.0f : decel * mass * dt / 4.0f, i);
            vehicle->setSteeringValue(i < 2 ? steerRadians : 0.0f, i);
        }
    }

    // Whether the car sleeps this step; wakes it when it is touched, pushed or taken over.
    bool stayParked(btRigidBody& b) {
        const bool holding = !car.enabled() || !car.engineRunning;
        if (parked) {
            if (holding && !b.isActive()) return true;
            parked = false;
            stillSteps = 0;
            return false;
        }
        // Still by where it stands: its velocity between steps carries a step of gravity that the
        // suspension takes out again.
        const btVector3 at = b.getWorldTransform().getOrigin();
        const bool still = (at - lastAt).length2() < 1e-3f * 1e-3f && b.getAngularVelocity().length2() < 0.05f * 0.05f;
        lastAt = at;
        int onGround = 0;
        for (int i = 0; i < 4; ++i) onGround += vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
        stillSteps = holding && still && acting && onGround == 4 ? stillSteps + 1 : 0;
        if (stillSteps < kStepsBeforeParking) return false;
        PhysicsWorld::instance().bulletWorld().removeAction(vehicle.get());
        acting = false;
        parked = true;
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(ISLAND_SLEEPING);
        b.setDeactivationTime(1);  // Bullet wakes a sleeper at once that has never counted still time
        return true;
    }

    void afterSimulate(float) override {
        if (!acting) return;
        for (int i = 0; i < 4 && i < int(car.wheelObjects.size()); ++i) {
            SceneObject* w = car.wheelObjects[size_t(i)].get();
            if (!w) continue;
            vehicle->updateWheelTransform(i, false);
            const btTransform& t = vehicle->getWheelInfo(i).m_worldTransform;
            const btQuaternion q = t.getRotation();
            w->transform().setPosition({t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()});
            w->transform().setRotation(glm::quat(q.w(), q.x(), q.y(), q.z()));
        }
    }

    void bodyRemoved(const RigidBody& rb) override {
        if (body.get() == &rb) {
            drop();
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
    if (!impl_ || !impl_->vehicle || !impl_->acting) return 0;
    int n = 0;
    for (int i = 0; i < impl_->vehicle->getNumWheels(); ++i)
        n += impl_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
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
