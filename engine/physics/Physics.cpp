/*
 * Forwards each static call to the one PhysicsWorld, which joins the frame on first use, so even a
 * getter can bring it up. The contact point is the exception: it is read from the tracker's static
 * state and needs no world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace skipper {

void Physics::setAutoSimulation(bool on) { PhysicsWorld::instance().setAutoSimulation(on); }
bool Physics::autoSimulation() { return PhysicsWorld::instance().autoSimulation(); }
void Physics::syncTransforms() { PhysicsWorld::instance().syncTransforms(); }
void Physics::simulate(float dt) { PhysicsWorld::instance().simulate(dt); }
glm::vec3 Physics::gravity() { return PhysicsWorld::instance().gravity(); }
void Physics::setGravity(glm::vec3 g) { PhysicsWorld::instance().setGravity(g); }
glm::vec3 Physics::contactPoint() { return ContactTracker::currentPoint(); }
uint64_t Physics::stepCount() { return PhysicsWorld::instance().stepCount(); }

}  // namespace skipper
