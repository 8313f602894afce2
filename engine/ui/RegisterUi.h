#pragma once
// The ui layer's part of the engine's start-up list (engine/app/EngineStartup.cpp): the canvas's types, their codecs,
// the UI's script commands and the GUI.
namespace skipper {

void registerUi();
// The scene-file codecs (UiSceneCodecs.cpp) and the input-script commands (UiScriptCommands.cpp).
void addUiSceneCodecs();
void addUiScriptCommands();

}  // namespace skipper
