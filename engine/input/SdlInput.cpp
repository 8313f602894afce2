/*
 * Gathers SDL events and replays them into the shared InputState when a game frame starts. pump
 * empties SDL's queue, reports quit, calls the handlers and puts the rest into pending; inputFrame
 * starts the state, applies pending in order of arrival and then adds the script's events. pump
 * may run several times between two frames, as pending only grows until it is applied. The maps
 * from fingers to touch ids last across frames.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>
#include <map>
#include <vector>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace skipper {

namespace {
Key keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    // SDL places keypad 0 after 9, so this range starts at 1 and 0 has its own case below. Keypad
    // 3 gives Num1 + 2, which is Num3.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Key(int(Key::Num1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_KP_0: return Key::Num0;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_ESCAPE:
        // The back button of an Android device arrives as this key.
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        default: return Key::Unknown;
    }
}
}  // namespace

struct SdlInput::Impl {
    ScriptedInput& script;
    Handlers handlers;
    std::vector<SDL_Event> pending;
    float pixelScale = 1.0f;
    glm::ivec2 drawable{1280, 720};
    // SDL's finger (device, finger) to the touch id the game sees.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    std::vector<int> freedThisFrame;  // reusable from the next frame, so an id never ends and begins at once
    bool mouseTouch = false;          // the mouse-as-touch is down

    Impl(ScriptedInput& s, Handlers h) : script(s), handlers(std::move(h)) {}

    // Scales window units to pixels and flips y, as SDL counts from the top: with scale 2 and a
    // height of 1440, y 100 becomes 1440 - 200 = 1240.
    glm::vec2 mousePoint(int x, int y) const {
        return {float(x) * pixelScale, float(drawable.y) - float(y) * pixelScale};
    }
    // SDL gives fingers as fractions of the window, so no pixelScale is needed: y 0.25 at a height
    // of 720 becomes 540.
    glm::vec2 fingerPoint(float x, float y) const { return {x * float(drawable.x), (1.0f - y) * float(drawable.y)}; }

    // Gives the smallest id neither held nor freed this frame: with 0 and 2 down and 1 just
    // lifted, the next finger gets 3.
    int takeId() {
        for (int id = 0;; ++id) {
            bool used = std::find(freedThisFrame.begin(), freedThisFrame.end(), id) != freedThisFrame.end();
            for (auto& [k, v] : fingers) used = used || v == id;
            if (!used) return id;
        }
    }

    void apply(InputState& s, const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEMOTION: {
                const glm::vec2 p = mousePoint(e.motion.x, e.motion.y);
                s.mouseMove(p);
                // Motion that SDL derives from a finger carries SDL_TOUCH_MOUSEID. That finger has
                // a touch of its own, so it must not drag the mouse's touch along.
                if (mouseTouch && e.motion.which != SDL_TOUCH_MOUSEID) s.touchMove(kMouseFinger, p);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const glm::vec2 p = mousePoint(e.button.x, e.button.y);
                // Moved first, so that a click with no motion before it still reports its own
                // position.
                s.mouseMove(p);
                s.mouseButton(down);
                // A click made from a finger has set the mouse button above but stops here, or one
                // finger would show up as two touches.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (down && !mouseTouch) {
                    s.touchDown(kMouseFinger, p);
                    mouseTouch = true;
                } else if (!down && mouseTouch) {
                    s.touchUp(kMouseFinger, p);
                    mouseTouch = false;
                }
                break;
            }
            case SDL_FINGERDOWN: {
                const auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
                // A repeated down would take a second id and leave the touch with the first one
                // without an end.
                if (fingers.count(key)) break;
                const int id = takeId();
                fingers[key] = id;
                s.touchDown(id, fingerPoint(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = fingers.find({e.tfinger.touchId, e.tfinger.fingerId});
                if (it != fingers.end()) s.touchMove(it->second, fingerPoint(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                auto it = fingers.find({e.tfinger.touchId, e.tfinger.fingerId});
                if (it == fingers.end()) break;
                s.touchUp(it->second, fingerPoint(e.tfinger.x, e.tfinger.y));
                freedThisFrame.push_back(it->second);
                fingers.erase(it);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // After letGo, a repeat from a key still held would count as a new press.
                if (e.key.repeat) break;
                s.keyEvent(keyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            default: break;
        }
    }

    // Everything held is let go: the window will not hear the releases.
    void letGo(InputState& s) {
        for (auto& [key, id] : fingers) {
            // touchUp changes the touch in place and removes none, so the loop over touches stays
            // valid. The touch is canceled where it last was.
            for (const Touch& t : s.touches)
                if (t.fingerId == id) s.touchUp(id, t.position, true);
            freedThisFrame.push_back(id);
        }
        fingers.clear();
        if (mouseTouch) {
            s.touchUp(kMouseFinger, s.mousePosition, true);
            mouseTouch = false;
        }
        s.mouseButton(false);
        // Goes through keyEvent instead of clearing held, so that released is set and the game
        // sees each key go up.
        for (size_t k = 1; k < size_t(Key::Count); ++k)
            if (s.held[k]) s.keyEvent(Key(k), false);
    }
};

// Impl keeps a reference to script, which must therefore outlive this object.
SdlInput::SdlInput(ScriptedInput& script, Handlers handlers)
    : impl_(std::make_unique<Impl>(script, std::move(handlers))) {
    // A mouse never makes up touches; fingers may move the mouse (as phones report it).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Defined here because deleting Impl needs its full definition.
SdlInput::~SdlInput() = default;

void SdlInput::setGeometry(float pixelScale, glm::ivec2 drawableSize) {
    impl_->pixelScale = pixelScale > 0 ? pixelScale : 1.0f;
    impl_->drawable = drawableSize;
}

bool SdlInput::pump() {
    // A quit only clears this flag; the loop goes on until SDL's queue is empty.
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: open = false; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                if (impl_->handlers.focusLost) impl_->handlers.focusLost();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: open = false; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (impl_->handlers.resized) impl_->handlers.resized();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Queued as well as reported, so letGo runs at its place among the events:
                        // a key pressed before the loss is released, one pressed after it stays
                        // down.
                        impl_->pending.push_back(e);
                        if (impl_->handlers.focusLost) impl_->handlers.focusLost();
                        break;
                    default: break;
                }
                break;
            default: impl_->pending.push_back(e); break;
        }
    }
    return open;
}

void SdlInput::inputFrame() {
    InputState& s = Input::state();
    s.beginFrame();
    // beginFrame has just dropped the touches that ended last frame, so their ids can be given out
    // again.
    impl_->freedThisFrame.clear();
    auto events = std::move(impl_->pending);
    // A moved-from vector has no specified content, so it is emptied explicitly.
    impl_->pending.clear();
    for (const SDL_Event& e : events) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            impl_->letGo(s);
        else
            impl_->apply(s, e);
    }
    // Script events come last, so a scripted mouse position overrides the window's in the same
    // frame.
    impl_->script.drain(s);
}

}  // namespace skipper
