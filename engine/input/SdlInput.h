#pragma once
// The window's input backend: SDL events to Input, at the frame's input step.
//   - fingers become touches with small ids that stay the same while the finger is down (the
//     lowest free number, from 0) and the five phases;
//   - the mouse feeds the mouse state and, on a desktop, is also a touch with id kMouseFinger, so
//     a player without a touch screen can drag the wheel (mouse events SDL makes up from fingers
//     move the mouse only, so a finger is never two touches);
//   - keys become skipper::Key (Android's back button is Escape);
//   - the script's queued events are applied after the window's, in the same frame.
// Positions are drawable pixels from the bottom-left. Losing the focus ends every touch as
// canceled and lets go of every key and the button, so nothing stays held.
#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

namespace skipper {

class ScriptedInput;

class SdlInput final : public Subsystem {
public:
    std::string_view place() const override { return "input"; }
    static constexpr int kMouseFinger = -1;

    struct Handlers {
        std::function<void()> resized;    // the drawable size changed
        std::function<void()> focusLost;  // also when the app goes to the background
    };

    // Reads SDL's event queue; SDL's video must be up while this lives.
    SdlInput(ScriptedInput& script, Handlers handlers);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Takes every waiting event: window events act now, input waits for the next inputFrame.
    // False once the player asked to quit (closed the window).
    bool pump();
    void inputFrame() override;

    // Drawable pixels per window coordinate (mouse events come in window coordinates) and the
    // drawable height, for turning positions to bottom-left pixels.
    void setGeometry(float pixelScale, glm::ivec2 drawableSize);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
