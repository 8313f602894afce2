/*
 * Puts Bullet's raycast vehicle on a body's simulation object and moves it in and out of the
 * world's list of actions. The wheels are rays cast from the chassis, and a hit gives the
 * suspension its ground. Call drive first: it builds the vehicle, and tune, control and the
 * chassis readers use what it built without checking. The chassis pointer is borrowed from the
 * body's mirror, so drop must come before any use once that object has gone.
 */
#include "engine/physics/RaycastVehicle.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BodyMirror.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace skipper {

namespace {

// Wheels stand on solid things only: triggers and the car itself are looked through.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}

    // Returns the body hit, or null, which leaves the wheel in the air. The filter works during
    // the ray test rather than after it, so a trigger lying above the road cannot hide the road as
    // the closest hit.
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
        // Share of the ray covered before the hit: 0.25 on a 2 m ray means ground 0.5 m from its
        // start.
        result.m_distFraction = ray.m_closestHitFraction;
        return body;
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* chassis_;
};

}  // namespace

// The vehicle keeps plain pointers to the raycaster and the chassis. Members are destroyed in
// reverse order, so the vehicle goes before the raycaster.
struct RaycastVehicle::Impl {
    btDiscreteDynamicsWorld& world;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool acting = false;  // the vehicle is an action of the world

    explicit Impl(btDiscreteDynamicsWorld& w) : world(w) {}
};

RaycastVehicle::RaycastVehicle() : impl_(std::make_unique<Impl>(bulletWorldOf(PhysicsWorld::instance().impl()))) {}
// The world holds the vehicle only as a plain pointer, so it must be taken off the action list
// before it is freed.
RaycastVehicle::~RaycastVehicle() { drop(); }

bool RaycastVehicle::drivable(const RigidBody& body) {
    const btRigidBody* b = BodyMirror::liveBody(body);
    return b && !b->isKinematicObject();
}

void RaycastVehicle::drive(const RigidBody& body, float suspensionRestLength, float wheelRadius) {
    Impl& p = *impl_;
    btRigidBody* b = BodyMirror::liveBody(body);
    // A body given a new simulation object needs a new vehicle, since the old one points at the
    // old chassis. With the same object the wheels and their tuning are kept, and the rest length
    // and radius passed in are not used.
    if (b != p.chassis || !p.vehicle) {
        drop();
        p.chassis = b;
        p.raycaster = std::make_unique<WheelRaycaster>(p.world, b);
        btRaycastVehicle::btVehicleTuning tuning;
        p.vehicle = std::make_unique<btRaycastVehicle>(tuning, b, p.raycaster.get());
        p.vehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        // The wheels all start at the chassis origin; tune gives each its real mounting point. The
        // last argument marks wheels 0 and 1 as the front pair.
        for (int i = 0; i < 4; ++i)
            p.vehicle->addWheel(btVector3(0, 0, 0), down, axle, suspensionRestLength, wheelRadius, tuning, i < 2);
    }
    // After park only this part runs again. The flag keeps the vehicle from being added twice,
    // which would apply its forces twice a step.
    if (!p.acting) {
        p.world.addAction(p.vehicle.get());
        p.acting = true;
    }
    if (b->getActivationState() != DISABLE_DEACTIVATION) b->forceActivationState(DISABLE_DEACTIVATION);
}

void RaycastVehicle::park() {
    if (impl_->acting) impl_->world.removeAction(impl_->vehicle.get());
    impl_->acting = false;
}

// The order matters: park still needs the vehicle pointer, and the vehicle refers to the
// raycaster. Calling it with nothing built does no harm.
void RaycastVehicle::drop() {
    park();
    impl_->vehicle.reset();
    impl_->raycaster.reset();
    impl_->chassis = nullptr;
}

bool RaycastVehicle::acting() const { return impl_->acting; }

void RaycastVehicle::sleep() {
    // Parked first, so that the suspension no longer pushes on a chassis that is meant to rest.
    park();
    btRigidBody* b = impl_->chassis;
    if (!b) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // Forced because drive left the chassis in DISABLE_DEACTIVATION, a state that the plain
    // setActivationState does not leave.
    b->forceActivationState(ISLAND_SLEEPING);
    b->setDeactivationTime(1);  // Bullet wakes a sleeper at once that has never counted still time
}

bool RaycastVehicle::asleep() const { return impl_->chassis && !impl_->acting && !impl_->chassis->isActive(); }

glm::vec3 RaycastVehicle::chassisPosition() const {
    const btVector3& o = impl_->chassis->getWorldTransform().getOrigin();
    return {o.x(), o.y(), o.z()};
}

float RaycastVehicle::chassisSpin() const { return impl_->chassis->getAngularVelocity().length(); }

// Bullet stores the inverse mass, 0 for an immovable body: 0.001 gives 1000 kg, and 0 gives 1
// instead of a division by zero.
float RaycastVehicle::chassisMass() const {
    const btRigidBody* b = impl_->chassis;
    return b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 1.0f;
}

// Projects the velocity onto the chassis' +z axis, so rolling backwards is negative and sideways
// sliding does not count.
float RaycastVehicle::forwardSpeed() const {
    const btRigidBody* b = impl_->chassis;
    const btVector3 forward = b->getWorldTransform().getBasis() * btVector3(0, 0, 1);
    return b->getLinearVelocity().dot(forward);
}

void RaycastVehicle::tune(int wheel, const Wheel& t) {
    btWheelInfo& w = impl_->vehicle->getWheelInfo(wheel);
    w.m_chassisConnectionPointCS = btVector3(t.connection.x, t.connection.y, t.connection.z);
    w.m_suspensionRestLength1 = t.suspensionRestLength;
    // Bullet takes the travel in centimetres: a rest length of 0.3 m allows 30 cm, the whole
    // length.
    w.m_maxSuspensionTravelCm = t.suspensionRestLength * 100.0f;
    w.m_wheelsRadius = t.radius;
    w.m_suspensionStiffness = t.suspensionStiffness;
    w.m_wheelsDampingCompression = t.dampingCompression;
    w.m_wheelsDampingRelaxation = t.dampingRelaxation;
    w.m_frictionSlip = t.frictionSlip;
    w.m_rollInfluence = t.rollInfluence;
    w.m_maxSuspensionForce = t.maxSuspensionForce;
}

int RaycastVehicle::wheelsOnGround() const {
    const Impl& p = *impl_;
    if (!p.vehicle || !p.acting) return 0;
    int n = 0;
    for (int i = 0; i < p.vehicle->getNumWheels(); ++i) n += p.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

void RaycastVehicle::holdOnSlope(float mass, float deceleration) {
    btRigidBody* b = impl_->chassis;
    const btVector3 up = b->getWorldTransform().getBasis() * btVector3(0, 1, 0);
    const btVector3 g = b->getGravity();
    // Removes the part of gravity along the chassis' up axis, leaving the pull along its floor.
    // Tilted by 30 degrees under 9.81, that is about 4.9 m/s^2. With a deceleration of 3 and a
    // mass of 1000 the push is 3000 N uphill; from 4.9 upwards it cancels the pull and never
    // exceeds it. The threshold avoids dividing by almost zero on level ground.
    const btVector3 pull = g - up * g.dot(up);
    const float along = pull.length();
    if (along > 1e-4f) b->applyCentralForce(-pull * mass * std::min(1.0f, deceleration / along));
}

void RaycastVehicle::control(int wheel, float engineForce, float brake, float steering) {
    impl_->vehicle->applyEngineForce(engineForce, wheel);
    impl_->vehicle->setBrake(brake, wheel);
    impl_->vehicle->setSteeringValue(steering, wheel);
}

void RaycastVehicle::wheelPose(int wheel, glm::vec3& position, glm::quat& rotation) {
    // Recomputes the wheel from the chassis' current pose; false means the pose is not the one
    // interpolated for drawing.
    impl_->vehicle->updateWheelTransform(wheel, false);
    const btTransform& t = impl_->vehicle->getWheelInfo(wheel).m_worldTransform;
    const btQuaternion q = t.getRotation();
    position = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()};
    // glm's constructor takes w first, unlike Bullet's x, y, z, w order.
    rotation = glm::quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace skipper
