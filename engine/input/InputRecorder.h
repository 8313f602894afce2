#pragma once
// Writes what a run's input did, frame by frame, as an input script that plays it back: the
// touches, keys and mouse each frame ran with, a wait for the frames in between, and `dt S` for
// a frame whose time step was not the fixed one (a window's measured frames).
#include <sstream>
#include <string>

#include "engine/input/Input.h"

namespace skipper {

class InputRecorder {
public:
    explicit InputRecorder(float fixedDelta) : fixed_(fixedDelta) {}

    // After a frame ran: the input state it ran with and its unscaled delta.
    void frame(const InputState& s, float delta);
    // The script so far, closed with a wait for the frames after the last event.
    std::string text() const;
    // Whole or not at all; throws std::runtime_error naming the path and the cause when it cannot be written.
    void save(const std::string& path) const;

private:
    void line(const std::string& l);
    std::ostringstream out_;
    long frame_ = 0, cursor_ = 0;
    float fixed_;
};

}  // namespace skipper
