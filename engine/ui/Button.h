#pragma once
// A clickable element: a press and release over it (or over a child that takes touches) invokes
// onClick. A disabled Button (its click component switched off) or a non-interactable one does not
// react. It tints the element's graphics by its state when drawn.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/SceneEvent.h"

namespace skipper {

class Button : public Behaviour {
public:
    enum class State { Normal, Pressed, Disabled };

    SceneEvent onClick;
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Reacts at all now: active, enabled and interactable.
    bool reacts() const { return interactable && isActiveAndEnabled(); }
    // Invokes onClick when the button reacts; false when it did not.
    bool click();

    // Pressed while a pointer that went down on it is held over it.
    State state() const;
    Color tint() const;
};

}  // namespace skipper
