#pragma once
#include <string>

namespace skipper::game {

// A small harbour built in code: stands in while the scene files are being made.
void registerSandboxScene();
// The scene the game opens at.
std::string firstScene();

}  // namespace skipper::game
