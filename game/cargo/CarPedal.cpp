/*
 * Turns pointer events into full or zero throttle or brake in the shared vehicle input, with held_
 * recording whether this pedal is the one pressing.
 */
#include "game/cargo/CarPedal.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/vehicle/VehicleInput.h"

using skipper::VehicleInput;

void CarPedal::onStart() {
    if (!image) image = getComponent<skipper::UiImage>();
}

void CarPedal::onFrame() {
    if (held_ && !image->enabled()) press(false);
    if (label) label->setEnabled(image->enabled());
}

void CarPedal::onDisable() {
    // Without the held_ test, an idle pedal being disabled would write zero over a value set
    // elsewhere.
    if (held_) press(false);
}

void CarPedal::onPointerDown(const skipper::PointerEvent&) {
    // A press on a hidden pedal leaves held_ false, so the matching release does nothing either.
    if (image->enabled()) press(true);
}

void CarPedal::onPointerUp(const skipper::PointerEvent&) {
    if (held_) press(false);
}

void CarPedal::press(bool down) {
    held_ = down;
    const float v = down ? 1.0f : 0.0f;
    if (pedal == Pedal::Accelerator)
        VehicleInput::setThrottle(v);
    else
        VehicleInput::setBrake(v);
}

SKIPPER_TYPE(CarPedal, "CarPedal") {
    type.base<skipper::Behaviour>();
    type.interfaces<skipper::IPointerHandler>();
    type.field("pedal", &CarPedal::pedal, {"Accelerator", "Brake"});
    type.field("image", &CarPedal::image);
    type.field("label", &CarPedal::label);
}
