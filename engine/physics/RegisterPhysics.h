#pragma once
// The physics layer's part of the engine's start-up list (engine/app/EngineStartup.cpp): bodies, colliders and the
// frozen-axes codec.
namespace skipper {

void registerPhysics();
// The scene-file codecs (PhysicsSceneCodecs.cpp).
void addPhysicsSceneCodecs();

}  // namespace skipper
