#pragma once
// The autopilot's hands: what a player's fingers and keys do, put into the input layer where the
// window's events go. A tap is a finger down for one frame and up the next; the ship's wheel is
// turned by a finger that stays on it and slides; keys are held until let go.
#include <array>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace autopilot {

class Hands {
public:
    explicit Hands(skipper::ScriptedInput& input) : input_(input) {}

    // Touches a point (pixels from the bottom-left) and lets go a frame later. False while the
    // previous tap is still under way.
    bool tap(glm::vec2 point);
    bool tapping() const { return tapFrames_ > 0; }

    void key(skipper::Key k, bool down);
    bool holding(skipper::Key k) const { return held_[size_t(k)]; }

    // A finger resting on a point (the wheel, a pedal): down where it is first put, slid after.
    void finger(int slot, glm::vec2 point);
    void lift(int slot);
    bool touching(int slot) const { return fingers_[size_t(slot)].down; }
    glm::vec2 fingerAt(int slot) const { return fingers_[size_t(slot)].at; }

    // Lets go of everything (a scene change, the end of a run).
    void releaseAll();
    // Once per frame, before the frame runs.
    void frame();

    static constexpr int kFingerSlots = 3;

private:
    struct Finger {
        bool down = false;
        glm::vec2 at{0};
    };
    skipper::ScriptedInput& input_;
    int tapFrames_ = 0;
    std::array<bool, size_t(skipper::Key::Count)> held_{};
    std::array<Finger, kFingerSlots> fingers_{};
};

}  // namespace autopilot
