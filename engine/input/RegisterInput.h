#pragma once
// The input layer's part of the engine's start-up list (engine/app/EngineStartup.cpp): the touches held while the game
// is suspended join the frame.
namespace skipper {

void registerInput();

}  // namespace skipper
