#include "engine/input/ScriptedInput.h"

namespace skipper {

void ScriptedInput::press(Key k) {
    keyDown(k);
    later_.push_back([=](InputState& s) { s.keyEvent(k, false); });
}

void ScriptedInput::inputFrame() {
    InputState& s = Input::state();
    s.beginFrame();
    auto events = std::move(next_);
    next_ = std::move(later_);
    later_.clear();
    for (auto& e : events) e(s);
}

}  // namespace skipper
