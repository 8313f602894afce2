/*
 * Holds what game code asks of a body until the next step: setters store values, forces add up,
 * and the world's mirror, a friend class, has access to both. Creation and destruction are
 * reported to the PhysicsWorld.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

RigidBody::RigidBody() { PhysicsWorld::instance(); }

// Also runs for a body that was never created; the world ignores one without a record.
RigidBody::~RigidBody() { PhysicsWorld::instance().bodyDestroyed(*this); }

void RigidBody::onCreate() { PhysicsWorld::instance().bodyCreated(*this); }

void RigidBody::setMass(float m) { mass = m; }
void RigidBody::setKinematic(bool on) { isKinematic = on; }

void RigidBody::setVelocity(glm::vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
    angularVelocity_ = w;
    angularVelocityDirty_ = true;
}

void RigidBody::addForce(glm::vec3 f) { force_ += f; }
// Turned into world axes at the time of the call, so the force keeps its direction if the body
// rotates before the step.
void RigidBody::addRelativeForce(glm::vec3 f) { force_ += transform().rotation() * f; }
void RigidBody::addTorque(glm::vec3 t) { torque_ += t; }

}  // namespace skipper

SKIPPER_TYPE(skipper::RigidBody, "RigidBody") {
    using skipper::RigidBody;
    type.base<skipper::Behaviour>();
    type.field("mass", &RigidBody::mass);
    type.field("drag", &RigidBody::drag);
    type.field("angularDrag", &RigidBody::angularDrag);
    type.field("useGravity", &RigidBody::useGravity);
    type.field("isKinematic", &RigidBody::isKinematic);
    type.field("freezePosition", &RigidBody::freezePosition);
    type.field("freezeRotation", &RigidBody::freezeRotation);
}
