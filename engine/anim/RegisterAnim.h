#pragma once
// The anim layer's part of the engine's start-up list (engine/app/EngineStartup.cpp): the animation player and its
// clips' codec.
namespace skipper {

void registerAnim();
// The scene-file codecs (AnimationSceneCodecs.cpp).
void addAnimationSceneCodecs();

}  // namespace skipper
