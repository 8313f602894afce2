#pragma once
// The core layer's part of the engine's start-up list (engine/app/EngineStartup.cpp): the object model's types.
namespace skipper {

void registerCore();

}  // namespace skipper
