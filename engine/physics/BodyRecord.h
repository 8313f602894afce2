#pragma once
// The simulation's side of a RigidBody: its Bullet body and compound shape, the colliders that make
// the compound, and the settings last applied. Owned by the BodyMirror.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace skipper {

struct RigidBody::Record {
    RigidBody* rb = nullptr;
    int uid = 0;
    bool live = false;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;

    // Compound children, and what they were built from.
    std::vector<Collider::Record*> solids;
    std::vector<std::pair<int, int>> built;  // (collider uid, shape version) per child
    std::vector<Collider::Record*> gathering;
    bool solidsMoved = false;   // one of them stands elsewhere on the body than in this step's last sync
    bool resting = false;       // asleep and unchanged at the end of the last sync
    uint64_t restingSince = 0;  // SceneObject::hierarchyVersion() then

    // Applied settings.
    bool kinematic = false;
    float mass = -1;
    bool gravity = true;
    glm::bvec3 freezeP{false}, freezeR{false};
    float dampingFor[3] = {-1, -1, -1};  // drag, angular drag, dt
    bool massProblem = false;

    uint64_t stamp = 0;                               // of the transform chain, as we last saw or wrote it
    btTransform target = btTransform::getIdentity();  // the pose the body stands at for this step
};

}  // namespace skipper
