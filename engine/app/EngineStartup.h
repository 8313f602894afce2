#pragma once
// What the engine is made of: every layer's types, scene-file codecs, input-script commands and
// subsystems, registered in layer order, and the order of the frame's subsystems. The executable
// calls registerEngine() first thing (the game's own list follows it); calling it again changes
// nothing, so tests and benches that build several engines in one process may call it freely.
namespace skipper {

void registerEngine();
// The app layer's input-script commands (AppScriptCommands.cpp).
void addAppScriptCommands();

}  // namespace skipper
