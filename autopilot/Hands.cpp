#include "autopilot/Hands.h"

namespace autopilot {

namespace {
// Finger ids well above the ones a window reports first, so a person's mouse never takes one.
constexpr int kTapFinger = 40;
constexpr int kFirstHeldFinger = 41;
}  // namespace

bool Hands::tap(glm::vec2 point) {
    if (tapFrames_ > 0) return false;
    input_.touchDown(kTapFinger, point);
    input_.queueAt(1, [point](skipper::InputState& s) { s.touchUp(kTapFinger, point); });
    tapFrames_ = 3;  // down, up, and a frame of rest so two taps never merge
    return true;
}

void Hands::key(skipper::Key k, bool down) {
    if (held_[size_t(k)] == down) return;
    held_[size_t(k)] = down;
    if (down)
        input_.keyDown(k);
    else
        input_.keyUp(k);
}

void Hands::finger(int slot, glm::vec2 point) {
    Finger& f = fingers_[size_t(slot)];
    if (!f.down)
        input_.touchDown(kFirstHeldFinger + slot, point);
    else if (f.at != point)
        input_.touchMove(kFirstHeldFinger + slot, point);
    f.down = true;
    f.at = point;
}

void Hands::lift(int slot) {
    Finger& f = fingers_[size_t(slot)];
    if (!f.down) return;
    input_.touchUp(kFirstHeldFinger + slot, f.at);
    f.down = false;
}

void Hands::releaseAll() {
    for (int k = 0; k < int(skipper::Key::Count); ++k) key(skipper::Key(k), false);
    for (int s = 0; s < kFingerSlots; ++s) lift(s);
}

void Hands::frame() {
    if (tapFrames_ > 0) --tapFrames_;
}

}  // namespace autopilot
