#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BodyMirror.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ContactTracker.h"

namespace skipper {

namespace {
// Bullet keeps about a kilobyte for every pair of colliders that touch, and as much again in the
// solver while they do: bodies piled in one spot touch pairwise, so their cost grows with the
// square of their number (1,000 in one spot: half a million pairs, 1.4 GB). Past this many pairs
// at once (hundreds of times what a level has), a pair that begins to touch is met only once
// others have parted: the cost stays linear and the pile comes apart more slowly.
constexpr int kMaxTouchingPairs = 20000;
bool saidTooManyPairs = false;

void nearWithinBudget(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (!pair.m_algorithm && dispatcher.getNumManifolds() >= kMaxTouchingPairs) {
        if (!saidTooManyPairs)
            Log::warning("physics: more than " + std::to_string(kMaxTouchingPairs) +
                         " pairs of colliders touch at once; new pairs wait until others part");
        saidTooManyPairs = true;
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's pools hold 4,096 contact manifolds and as many pair algorithms up front, 4.4 MB
// written through at start-up; a level keeps a few dozen pairs at once. Past the pools Bullet
// takes what it needs from the heap, so only the memory kept in reserve changes.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

// Bullet predicts the motion of every movable body each step, asleep or not: a sleeper stands
// still with no velocity (Bullet zeroes it on sleeping), and what a woken one needs is worked out
// again when it moves. With 200 parked cars this was a third of what they cost a step.
class SleepAwareWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(dt);
            body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
        }
    }
};
}  // namespace

// A step: the mirror takes over the components, Bullet advances, the mirror writes poses back and
// the tracker calls the hooks of the pairs that changed.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SleepAwareWorld world{&dispatcher, &broadphase, &solver, &config};
    BodyMirror mirror{world};
    ContactTracker contacts{dispatcher};

    std::vector<StepListener*> listeners;
    std::vector<StepListener*> calling;  // the listeners a step calls, as they were when it began
    bool autoSimulation = true;
    uint64_t steps = 0;
    bool simulating = false;

    Impl() {
        world.setForceUpdateAllAabbs(false);
        dispatcher.setNearCallback(nearWithinBudget);
        saidTooManyPairs = false;
    }
};

PhysicsWorld& PhysicsWorld::instance() { return Engine::joined<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::addListener(StepListener* l) {
    if (std::find(impl_->listeners.begin(), impl_->listeners.end(), l) == impl_->listeners.end())
        impl_->listeners.push_back(l);
}
void PhysicsWorld::removeListener(StepListener* l) { std::erase(impl_->listeners, l); }

bool PhysicsWorld::autoSimulation() const { return impl_->autoSimulation; }
void PhysicsWorld::setAutoSimulation(bool on) { impl_->autoSimulation = on; }
glm::vec3 PhysicsWorld::gravity() const { return impl_->mirror.gravity(); }
void PhysicsWorld::setGravity(glm::vec3 g) { impl_->mirror.setGravity(g); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

btDiscreteDynamicsWorld& bulletWorldOf(PhysicsWorld::Impl& impl) { return impl.world; }

void PhysicsWorld::bodyCreated(RigidBody& b) { impl_->mirror.addBody(b); }

void PhysicsWorld::bodyDestroyed(RigidBody& b) {
    if (!BodyMirror::hasRecord(b)) return;
    for (StepListener* l : std::vector<StepListener*>(impl_->listeners)) l->bodyRemoved(b);
    impl_->mirror.removeBody(b);
}

void PhysicsWorld::colliderCreated(Collider& c) { impl_->mirror.addCollider(c); }

void PhysicsWorld::colliderDisabled(Collider& c) {
    impl_->contacts.dropPairsOf(&c);
    impl_->mirror.disableCollider(c);
}

void PhysicsWorld::colliderDestroyed(Collider& c) {
    impl_->contacts.dropPairsOf(&c);
    impl_->mirror.removeCollider(c);
}

void PhysicsWorld::syncTransforms() { impl_->mirror.sync(); }

void PhysicsWorld::simulate(float dt) {
    if (!(dt > 0)) return;
    if (impl_->simulating) {
        Log::warning("Physics::simulate called from inside a physics step or its callbacks; ignored");
        return;
    }
    Impl& w = *impl_;
    w.simulating = true;
    w.mirror.sync();
    w.calling = w.listeners;  // a listener may add or remove one; no allocation after the first step
    for (StepListener* l : w.calling) l->beforeSimulate(dt);
    w.mirror.applyForcesAndDamping(dt);
    w.world.stepSimulation(dt, 0);
    ++w.steps;
    w.mirror.writeBack();
    w.calling = w.listeners;
    for (StepListener* l : w.calling) l->afterSimulate(dt);
    w.contacts.dispatch(w.steps);
    w.simulating = false;
}

void PhysicsWorld::physicsStep(float dt) {
    if (impl_->autoSimulation) simulate(dt);
}

}  // namespace skipper
