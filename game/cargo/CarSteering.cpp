/*
 * Pointer presses and drags go through steerTo, which turns the finger's horizontal offset into a
 * value from -1 to 1. Everything then ends in set, the one place that stores the steering, passes
 * it to the shared vehicle input and turns the picture, so the three stay in step.
 */
#include "game/cargo/CarSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleInput.h"

void CarSteering::onStart() {
    if (!image) image = getComponent<skipper::UiImage>();
}

void CarSteering::onFrame() {
    if (held_ && !image->enabled()) {
        held_ = false;
        set(0);
    }
}

void CarSteering::onDisable() {
    held_ = false;
    set(0);
}

void CarSteering::onPointerDown(const skipper::PointerEvent& e) {
    if (!image->enabled()) return;
    held_ = true;
    steerTo(e.position);
}

void CarSteering::onPointerUp(const skipper::PointerEvent&) {
    held_ = false;
    set(0);
}

void CarSteering::onDrag(const skipper::PointerEvent& e) {
    // A drag counts only after a press that was accepted while the picture was enabled.
    if (held_) steerTo(e.position);
}

void CarSteering::steerTo(glm::vec2 screenPoint) {
    auto rt = getComponent<skipper::RectTransform>();
    // Measured across the unturned rectangle, so the picture's own turn does not feed back.
    rt->rotation = 0;
    const skipper::Rect r = rt->screenRect();
    const float half = r.width / 2;
    // With the left edge at 100 and a width of 200, a finger at 250 is 50 off centre: steering
    // 0.5, and a 45 degree turn at the default maxAngle.
    const float off = screenPoint.x - (r.x + half);
    set(half > 0 ? std::clamp(off / half, -1.0f, 1.0f) : 0.0f);
}

void CarSteering::set(float v) {
    // Clamping lets a NaN through, so it is caught here before it reaches the vehicle input.
    if (!std::isfinite(v)) v = 0;
    steering_ = v;
    skipper::VehicleInput::setSteering(v);
    // Canvas rotation is counter-clockwise: steering right turns the picture clockwise.
    if (auto rt = object()->findComponent<skipper::RectTransform>()) rt->rotation = -v * maxAngle;
}

SKIPPER_TYPE(CarSteering, "CarSteering") {
    type.base<skipper::Behaviour>();
    type.interfaces<skipper::IPointerHandler, skipper::IDragHandler>();
    type.field("maxAngle", &CarSteering::maxAngle);
    type.field("image", &CarSteering::image);
}
