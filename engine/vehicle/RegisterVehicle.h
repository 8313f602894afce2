#pragma once
// The vehicle layer's part of the engine's start-up list (engine/app/EngineStartup.cpp): the car and its cameras.
namespace skipper {

void registerVehicle();

}  // namespace skipper
