#pragma once
// What pointer and drag handlers receive. Positions are screen pixels from the bottom-left.
#include <glm/vec2.hpp>

#include "engine/core/Handle.h"

namespace skipper {

class SceneObject;

struct PointerEvent {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;      // the finger id of a touch, or kMouse
    glm::vec2 position{0};       // where the pointer is now
    glm::vec2 pressPosition{0};  // where it went down
    // Drag events: the movement since the previous drag event of this drag (the first one carries
    // the movement since the press). Others: the movement since the previous frame.
    glm::vec2 delta{0};
    Handle<SceneObject> pressed;  // the element the pointer went down on (the topmost hit)
};

}  // namespace skipper
