#pragma once
// The audio layer's part of the engine's start-up list (engine/app/EngineStartup.cpp): the listener and the sound
// sources.
namespace skipper {

void registerAudio();

}  // namespace skipper
