#include "engine/input/SuspendedTouches.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace skipper {

SuspendedTouches& SuspendedTouches::instance() { return Engine::joined<SuspendedTouches>(); }

void SuspendedTouches::suspensionChanged(bool suspended) {
    std::vector<Touch>& touches = Input::state().touches;
    if (suspended) {
        knownBefore_ = touches;
        return;
    }
    // A canceled touch is dropped at the next frame's start, and later moves or ends of its finger
    // find nothing: the finger is invisible until it comes down again.
    for (Touch& t : touches)
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Canceled;
    for (const Touch& before : knownBefore_)
        if (std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == before.fingerId; }))
            touches.push_back({before.fingerId, before.position, {0, 0}, TouchPhase::Canceled});
    knownBefore_.clear();
}

}  // namespace skipper
