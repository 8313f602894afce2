#pragma once
// Implemented by behaviours that want presses, releases and clicks on their element. Events go to
// the topmost touch-sensitive element under the pointer, or to the nearest parent that handles them.
#include "engine/ui/PointerEvent.h"

namespace skipper {

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}  // to the element that was pressed
    // Released over the element it went down on.
    virtual void onPointerClick(const PointerEvent&) {}
};

}  // namespace skipper
