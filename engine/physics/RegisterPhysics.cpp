#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/SceneFile.h"

namespace skipper {

namespace {
constexpr size_t kMaxBodies = 4000;
constexpr size_t kMaxColliders = 10000;
}  // namespace

void registerPhysics() {
    TypeRegistry::addEach<Collider, BoxCollider, CapsuleCollider, MeshCollider, SphereCollider, RigidBody>();
    addPhysicsSceneCodecs();
    // Each costs its memory in the simulation whatever its fields say; these are well above what
    // the shipped scenes hold (scenes/README.md, "Limits").
    SceneFile::limitComponents("RigidBody", "bodies", kMaxBodies);
    SceneFile::limitComponents("Collider", "colliders", kMaxColliders);
}

}  // namespace skipper
