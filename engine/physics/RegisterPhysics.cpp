#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

void registerPhysics() {
    TypeRegistry::addEach<Collider, BoxCollider, CapsuleCollider, MeshCollider, SphereCollider, RigidBody>();
    addPhysicsSceneCodecs();
}

}  // namespace skipper
