/*
 * Decides whether a click counts and which colour the element shows, both from reacts(), so a
 * button that ignores clicks is also tinted as disabled.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasSystem.h"

namespace skipper {

bool Button::click() {
    if (!reacts()) return false;
    onClick.invoke(this);
    // True means that the button reacted, even if onClick has nothing bound.
    return true;
}

Button::State Button::state() const {
    // Checked first, so a button disabled while held down shows as disabled, not pressed.
    if (!reacts()) return State::Disabled;
    return CanvasSystem::instance().pressedOn(owner()) ? State::Pressed : State::Normal;
}

Color Button::tint() const {
    switch (state()) {
        case State::Pressed: return pressedColor;
        case State::Disabled: return disabledColor;
        default: return normalColor;
    }
}

}  // namespace skipper

SKIPPER_TYPE(skipper::Button, "Button") {
    using skipper::Button;
    type.base<skipper::Behaviour>();
    type.field("onClick", &Button::onClick);
    type.field("interactable", &Button::interactable);
    type.field("normalColor", &Button::normalColor);
    type.field("pressedColor", &Button::pressedColor);
    type.field("disabledColor", &Button::disabledColor);
}
