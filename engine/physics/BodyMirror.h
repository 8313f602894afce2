#pragma once
// Mirrors the physics components into a Bullet world: each RigidBody becomes a Bullet body whose
// compound shape is made of the solid colliders on its object and below it; triggers and static
// solids get collision objects of their own. Before a step the mirror takes over what the game
// changed (transforms, shapes, settings, velocities, forces); after it, it writes poses and
// velocities back. The records it keeps are the simulation's side of each component.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace skipper {

class SceneObject;

class BodyMirror {
public:
    explicit BodyMirror(btDiscreteDynamicsWorld& world);
    ~BodyMirror();
    BodyMirror(const BodyMirror&) = delete;
    BodyMirror& operator=(const BodyMirror&) = delete;

    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addCollider(Collider& c);
    void disableCollider(Collider& c);
    void removeCollider(Collider& c);

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(glm::vec3 g);

    // Takes over what the components changed since the last step.
    void sync();
    // Hands the forces gathered since the last step to Bullet, with damping for this dt.
    void applyForcesAndDamping(float dt);
    // Poses and velocities of the simulated bodies back to their components.
    void writeBack();

    static bool hasRecord(const RigidBody& body) { return body.record_ != nullptr; }
    // The body's Bullet object while it takes part in the world, else null.
    static btRigidBody* liveBody(const RigidBody& body);
    // Which collider a Bullet object (and, for a body, the child of its compound) stands for.
    static Collider::Record* colliderAt(const btCollisionObject* o, int childIndex);
    // True for a collider's own object (a trigger or a static solid), false for a body.
    static bool isColliderObject(const btCollisionObject* o);
    // The object of the body a collider is part of, or null when it is static.
    static SceneObject* bodyObjectOf(const Collider& c);

private:
    struct PairFilter;
    void removeBodyFromWorld(RigidBody::Record& r);
    void addBodyToWorld(RigidBody::Record& r);
    void removeObject(Collider::Record& c);
    void retireShape(Collider::Record& c);
    void applyGravity(RigidBody::Record& r);
    float usableMass(RigidBody::Record& r);
    void applyMass(RigidBody::Record& r);
    void applyKinematic(RigidBody::Record& r);
    void createBody(RigidBody::Record& r);
    bool refreshShape(Collider::Record& c, glm::vec3 scale, const Collider::Shape& shape, bool builtAsIs);
    RigidBody::Record* bodyFor(Collider::Record& c);
    void syncCollider(Collider::Record& c);
    void placeBounds(Collider::Record& c);
    void rebuildCompound(RigidBody::Record& r);
    void syncBodyShape(RigidBody::Record& r);
    void syncBodySettings(RigidBody::Record& r);
    void syncBodyPose(RigidBody::Record& r);
    // A body asleep in the simulation whose settings, pose and solids are as the last sync left
    // them: the step passes it by (a parked car costs these tests).
    bool stillResting(const RigidBody::Record& r, uint64_t hierarchy) const;

    btDiscreteDynamicsWorld& world_;
    std::unique_ptr<PairFilter> filter_;
    std::vector<std::unique_ptr<RigidBody::Record>> bodies_;
    std::vector<std::unique_ptr<Collider::Record>> colliders_;  // null where one left
    size_t colliderHoles_ = 0;
    std::vector<std::unique_ptr<btCollisionShape>> retired_;  // kept until compounds stop using them
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds_;
    int nextUid_ = 1;
    glm::vec3 gravity_{0, -9.81f, 0};
};

}  // namespace skipper
