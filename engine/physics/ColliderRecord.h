#pragma once
// The simulation's side of a Collider: its built Bullet shape, where it stands in its body, and its
// own collision object when it is a trigger or a static solid. Owned by the BodyMirror.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace skipper {

class SceneObject;

struct Collider::Record {
    Collider* collider = nullptr;
    int uid = 0;
    size_t slot = 0;  // in the mirror's list
    bool live = false;
    std::string problem;  // last reported shape problem

    // The built shape and what it was built from.
    std::unique_ptr<btCollisionShape> shape;
    int shapeVersion = 0;
    Collider::Shape::Kind kind = Collider::Shape::Box;
    glm::vec3 size{0}, scale{0};
    float radius = -1, height = -1;
    int axis = -1;
    std::vector<glm::vec3> points;

    RigidBody::Record* body = nullptr;  // the body it is part of (null: static)
    RigidBody* bodySeen = nullptr;      // the nearest body at or above it, as last found
    uint64_t bodySeenAt = 0;            // SceneObject::hierarchyVersion() then
    bool bodySeenValid = false;
    btTransform local = btTransform::getIdentity();  // relative to the body, or the world pose when static
    uint64_t stamp = 0;  // of the chain up to the body; when static, of the chain above its object

    // When static: its object's own transform as it was when the collider was last placed in the
    // world, and how far that object may turn from there before it is placed again.
    uint64_t ownChanges = 0;
    glm::vec3 placedPosition{NAN}, placedScale{NAN};
    glm::quat placedRotation{NAN, NAN, NAN, NAN};
    float turnAllowed = -1;  // |q - placed q| below which no point of the shape moves kPlacedWithin
    glm::vec3 centerSeen{NAN};
    glm::vec3 bodyScaleSeen{NAN};
    const SceneObject* bodyObjectSeen = nullptr;

    // Its own collision object, when it is a trigger or a static solid.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    bool objectIsTrigger = false;
    int objectBodyUid = -1;
};

}  // namespace skipper
