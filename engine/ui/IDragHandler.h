#pragma once
// Implemented by behaviours that follow a drag that began on their element (or below it): begin
// once the pointer has moved past CanvasSystem::kDragThreshold pixels from the press, then a drag
// event every frame it moves, then the end when it is released.
#include "engine/ui/PointerEvent.h"

namespace skipper {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace skipper
