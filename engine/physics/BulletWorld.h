#pragma once
// The physics world's Bullet world, for the physics folder's own files (the raycast vehicle).
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace skipper {

btDiscreteDynamicsWorld& bulletWorldOf(PhysicsWorld::Impl& impl);

}  // namespace skipper
