/*
 * Builds SDL events by hand and queues them, so they reach the program by the same route as real
 * ones. An event starts zeroed, carries the window's id and goes through push(). Nothing is
 * handled here: an event takes effect when the queue is next read.
 */
#include "engine/app/SdlEventInjector.h"

#include <stdexcept>

#include <SDL.h>

#include "engine/app/SdlGlWindow.h"

namespace skipper {

namespace {
// SDL_PushEvent returns 1 when the event is queued, 0 when an event filter drops it and a negative
// number on failure, so a filtered event raises no exception.
void push(SDL_Event& e) {
    if (SDL_PushEvent(&e) < 0) throw std::runtime_error(std::string("SdlEventInjector: ") + SDL_GetError());
}

Uint32 windowId(const SdlGlWindow& w) { return SDL_GetWindowID(static_cast<SDL_Window*>(w.sdlWindow())); }
}  // namespace

void SdlEventInjector::mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId(window_);
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

void SdlEventInjector::mouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId(window_);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

// The move goes first so that the pointer is already at x, y when the press arrives.
void SdlEventInjector::click(int x, int y) {
    mouseMove(x, y);
    mouseButton(true, x, y);
    mouseButton(false, x, y);
}

void SdlEventInjector::finger(const std::string& what, long long fingerId, float x, float y) {
    SDL_Event e{};
    if (what == "down")
        e.type = SDL_FINGERDOWN;
    else if (what == "move")
        e.type = SDL_FINGERMOTION;
    else if (what == "up")
        e.type = SDL_FINGERUP;
    else
        throw std::invalid_argument("SdlEventInjector::finger: \"" + what + "\" is not down, move or up");
    // A drag must keep one fingerId from down through move to up, as SDL tells the fingers of a
    // touch device apart by it.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    e.tfinger.windowID = windowId(window_);
    push(e);
}

void SdlEventInjector::key(const std::string& name, bool down) {
    const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    if (k == SDLK_UNKNOWN) throw std::invalid_argument("SdlEventInjector::key: SDL knows no key \"" + name + "\"");
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId(window_);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    // The scancode is looked up from the keycode in SDL's current layout, so code reading either
    // field sees the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    push(e);
}

void SdlEventInjector::closeWindow() { windowEvent(SDL_WINDOWEVENT_CLOSE); }

void SdlEventInjector::focusLost() { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }

void SdlEventInjector::windowEvent(int event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId(window_);
    // SDL stores the kind of window event in a Uint8 field, hence the narrowing.
    e.window.event = Uint8(event);
    push(e);
}

}  // namespace skipper
