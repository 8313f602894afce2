#pragma once
// Puts made-up events on SDL's queue, as the system would: for tests and tools that check the
// window's input path end to end without a person at the keyboard. Positions are window
// coordinates from the top-left (as SDL reports the mouse); fingers use 0..1 of the window.
// Needs an open SdlGlWindow (SDL's video and events are up).
#include <string>

namespace skipper {

class SdlGlWindow;

class SdlEventInjector {
public:
    explicit SdlEventInjector(SdlGlWindow& window) : window_(window) {}

    void mouseMove(int x, int y);
    void mouseButton(bool down, int x, int y);
    // Moves there, presses and lets go; all three reach the same frame.
    void click(int x, int y);
    void finger(const std::string& what, long long fingerId, float x, float y);  // "down", "move", "up"
    // By SDL's key name ("Escape", "L", "Up").
    void key(const std::string& name, bool down);
    void closeWindow();
    void focusLost();

private:
    void windowEvent(int sdlWindowEvent);
    SdlGlWindow& window_;
};

}  // namespace skipper
