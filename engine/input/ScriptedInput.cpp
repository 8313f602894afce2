/*
 * Sorts queued events by frame into next_, later_ and after_; each drain applies the first and
 * moves the others up by one, so it must run once per frame.
 */
#include "engine/input/ScriptedInput.h"

namespace skipper {

void ScriptedInput::press(Key k) {
    keyDown(k);
    later_.push_back([=](InputState& s) { s.keyEvent(k, false); });
}

void ScriptedInput::queueAt(int frame, std::function<void(InputState&)> e) {
    if (frame <= 0) return queue(std::move(e));
    if (frame == 1) return later_.push_back(std::move(e));
    if (after_.size() < size_t(frame - 1)) after_.resize(size_t(frame - 1));
    // Frames 0 and 1 have lists of their own, so frame 4 goes to after_[2], which needs a size of
    // 3.
    after_[size_t(frame - 2)].push_back(std::move(e));
}

void ScriptedInput::inputFrame() {
    InputState& s = Input::state();
    s.beginFrame();
    drain(s);
}

void ScriptedInput::drain(InputState& s) {
    // Taken out first, so an event that queues another adds to the coming frame, not to the list
    // being walked.
    auto events = std::move(next_);
    next_ = std::move(later_);
    later_.clear();
    if (!after_.empty()) {
        later_ = std::move(after_.front());
        after_.erase(after_.begin());
    }
    for (auto& e : events) e(s);
}

}  // namespace skipper
