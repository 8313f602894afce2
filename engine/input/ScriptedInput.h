#pragma once
// The input backend of tests and input scripts: events queued now reach Input at the next frame.
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace skipper {

class ScriptedInput final : public Subsystem {
public:
    std::string_view place() const override { return "input"; }
    void keyDown(Key k) {
        queue([=](InputState& s) { s.keyEvent(k, true); });
    }
    void keyUp(Key k) {
        queue([=](InputState& s) { s.keyEvent(k, false); });
    }
    // Down for the next frame, up at the one after.
    void press(Key k);
    void touchDown(int id, glm::vec2 p) {
        queue([=](InputState& s) { s.touchDown(id, p); });
    }
    void touchMove(int id, glm::vec2 p) {
        queue([=](InputState& s) { s.touchMove(id, p); });
    }
    void touchUp(int id, glm::vec2 p) {
        queue([=](InputState& s) { s.touchUp(id, p); });
    }
    void mouseMove(glm::vec2 p) {
        queue([=](InputState& s) { s.mouseMove(p); });
    }
    void mouseDown() {
        queue([](InputState& s) { s.mouseButton(true); });
    }
    void mouseUp() {
        queue([](InputState& s) { s.mouseButton(false); });
    }

    // An event for a later frame: 0 is the next frame (as the calls above), 1 the one after...
    // Scripted gestures (a click, a drag) lay out their frames with it.
    void queueAt(int frame, std::function<void(InputState&)> e);

    // Starts the frame's input state and applies what was queued for it.
    void inputFrame() override;
    // Applies what was queued for this frame to a state another backend has started (the SDL
    // backend mixes script events into the window's).
    void drain(InputState& s);

private:
    void queue(std::function<void(InputState&)> e) { next_.push_back(std::move(e)); }
    std::vector<std::function<void(InputState&)>> next_, later_;
    std::vector<std::vector<std::function<void(InputState&)>>> after_;  // frames after `later_`
};

}  // namespace skipper
