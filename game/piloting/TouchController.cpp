#include "game/piloting/TouchController.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/piloting/Control.h"

using skipper::Handle;
using skipper::Input;
using skipper::Touch;
using skipper::TouchPhase;

Handle<TouchController> TouchController::Instance = Handle<TouchController>::missing("no TouchController in the scene");

void TouchController::onCreate() {
    Instance = Handle<TouchController>(this);
    screenHeight = skipper::Screen::height();
    controls.clear();
}

void TouchController::onDestroy() {
    if (Instance.get() == this) Instance = Handle<TouchController>::missing("no TouchController in the scene");
}

void TouchController::AddControl(Control& control) {
    controls.emplace_back(&control);
    // Controls that are gone sort last; they are never offered a touch.
    Control::ControlComparer comparer;
    std::sort(controls.begin(), controls.end(), [&](const Handle<Control>& a, const Handle<Control>& b) {
        if (!a || !b) return bool(a) && !b;
        return comparer.Compare(*a, *b) < 0;
    });
}

void TouchController::onFrame() {
    // A window resized (or a phone turned) under a running level: touches come in the new size.
    screenHeight = skipper::Screen::height();
    const std::vector<Touch> current = Input::touches();
    for (const Touch& t : current) {
        switch (t.phase) {
            case TouchPhase::Canceled:
            case TouchPhase::Ended: RemoveTouch(t); break;
            case TouchPhase::Began: AddTouch(t); break;
            default: break;
        }
    }
}

void TouchController::AddTouch(const Touch& touch) {
    // A finger that begins again (its end was never reported) is first freed everywhere, so a
    // finger belongs to one control once, and a reused id never steers a control it did not touch.
    RemoveTouch(touch);
    glm::vec2 p{touch.position.x, float(screenHeight) - touch.position.y};
    for (auto& c : controls)
        if (c && Control::RectContains(c->ControlRect, p)) {
            c->AddFinger(touch.fingerId);
            return;
        }
}

void TouchController::RemoveTouch(const Touch& touch) {
    for (auto& c : controls)
        if (c) c->RemoveFinger(touch.fingerId);
}

SKIPPER_TYPE(TouchController, "TouchController") { type.base<skipper::Behaviour>(); }
