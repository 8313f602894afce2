#pragma once
// The render layer's part of the engine's start-up list (engine/app/EngineStartup.cpp): cameras, lights, meshes, the
// sea and sky, and their codecs.
namespace skipper {

void registerRender();
// The scene-file codecs (RenderSceneCodecs.cpp).
void addRenderSceneCodecs();

}  // namespace skipper
