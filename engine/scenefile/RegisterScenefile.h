#pragma once
// The scenefile layer's part of the engine's start-up list (engine/app/EngineStartup.cpp): scene names and --scene-file
// paths reach the files.
namespace skipper {

void registerScenefile();

}  // namespace skipper
