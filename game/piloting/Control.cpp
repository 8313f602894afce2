/*
 * Keeps the touches and mouse state belonging to one screen rectangle. Fingers are assigned by id;
 * onFrame turns the ids into this frame's touches, which the getters then serve in raw, flipped or
 * relative coordinates. ControlComparer orders controls, with the Control state ahead of World and
 * higher priority first within a state.
 */
#include "game/piloting/Control.h"

#include <string>

#include "engine/core/ReferenceFault.h"
#include "engine/core/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/piloting/TouchController.h"

using skipper::Input;
using skipper::Rect;
using skipper::Screen;
using skipper::Touch;

int Control::ControlComparer::Compare(const Control& x, const Control& y) const {
    const bool xControl = x.state == ControlState::Control, xWorld = x.state == ControlState::World;
    const bool yControl = y.state == ControlState::Control, yWorld = y.state == ControlState::World;
    if ((xControl && yControl) || (xWorld && yWorld)) return CheckPriority(x.priority, y.priority);
    if (xControl && yWorld) return -1;
    if (xWorld && yControl) return 1;
    return 1;
}

int Control::ControlComparer::CheckPriority(Priority x, Priority y) {
    // High against Low ranks 2 against 0 and gives -1, which puts High first in the usual comparer
    // convention; equal priorities give 0.
    auto rank = [](Priority p) { return p == Priority::High ? 2 : p == Priority::Middle ? 1 : 0; };
    if (rank(x) < rank(y)) return 1;
    if (rank(x) > rank(y)) return -1;
    return 0;
}

Control::Control() : screenHeight(Screen::height()) {}

void Control::AddFinger(int fingerId) { fingers.push_back(fingerId); }

void Control::RemoveFinger(int fingerId) {
    // Drops one entry: an id added twice stays once, and an unknown id changes nothing. Returning
    // at once matters, since erase invalidates the iterator.
    for (auto it = fingers.begin(); it != fingers.end(); ++it)
        if (*it == fingerId) {
            fingers.erase(it);
            return;
        }
}

bool Control::RectContains(const Rect& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void Control::onCreate() {
    fingers.clear();
    touches.clear();
}

void Control::onStart() { TouchController::Instance->AddControl(*this); }

void Control::onFrame() {
    screenHeight = Screen::height();
    touches.clear();
    const auto& current = Input::touches();
    // Order follows fingers, not the input list. An id without a current touch is skipped, so
    // touches can be shorter than fingers.
    for (int id : fingers)
        for (const Touch& t : current)
            if (t.fingerId == id) {
                touches.push_back(t);
                break;
            }
}

const Touch& Control::GetTouch(int i) const {
    if (i < 0 || i >= touchCount())
        throw skipper::ReferenceFault("touch " + std::to_string(i) + " of " + describe() + " out of range (" +
                                      std::to_string(touchCount()) + " touches)");
    return touches[size_t(i)];
}

glm::vec2 Control::GetTouchPosition(int i) const {
    glm::vec2 p = GetTouch(i).position;
    // Flips y to count from the opposite screen edge: at height 1080, y 100 becomes 980.
    return {p.x, float(screenHeight) - p.y};
}

glm::vec2 Control::GetRelativeTouchPosition(int i) const {
    glm::vec2 p = GetTouchPosition(i);
    const Rect& r = ControlRect;
    float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    // The half sizes cancel, leaving the offset from the rectangle's corner: x 150 in a rectangle
    // starting at 100 with width 200 gives 0.25. Values leave 0 to 1 when the finger slides
    // outside.
    return {(p.x - (cx - r.width * 0.5f)) / r.width, (p.y - (cy - r.height * 0.5f)) / r.height};
}

void Control::UpdateMouse() {
    glm::vec2 m = Input::mousePosition();
    glm::vec2 p{m.x, float(screenHeight) - m.y};
    // Position is tested first, so a release outside gives Out, not Up. Down and Up come before
    // Stay, so a press reports Down even if the button already counts as held.
    if (!RectContains(ControlRect, p))
        mouseState = MouseState::Out;
    else if (Input::getMouseButtonDown(0))
        mouseState = MouseState::Down;
    else if (Input::getMouseButtonUp(0))
        mouseState = MouseState::Up;
    else if (Input::getMouseButton(0))
        mouseState = MouseState::Stay;
    else
        mouseState = MouseState::Hover;
}

SKIPPER_TYPE(Control, "Control") {
    type.base<skipper::Behaviour>();
    type.field("state", &Control::state, {"Control", "World"});
    type.field("priority", &Control::priority, {"Low", "Middle", "High"});
    type.field("ControlRect", &Control::ControlRect);
    type.field("mouseState", &Control::mouseState, {"Out", "Hover", "Down", "Stay", "Up"});
}
