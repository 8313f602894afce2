#pragma once
// The steering wheel of the car-driving controls (`Wheel`): a finger on it steers by how far it
// lies left or right of the wheel's centre, full lock at the rim; let go, the wheel returns to
// the centre at once. The picture turns with the steering, so its angle can be read off it.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UiImage.h"

class CarSteering : public skipper::Behaviour, public skipper::IPointerHandler, public skipper::IDragHandler {
public:
    float maxAngle = 90;                      // the picture's turn at full lock, degrees
    skipper::Handle<skipper::UiImage> image;  // on the same object when unset

    float steering() const { return steering_; }

    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onPointerDown(const skipper::PointerEvent& e) override;
    void onPointerUp(const skipper::PointerEvent& e) override;
    void onDrag(const skipper::PointerEvent& e) override;

private:
    void steerTo(glm::vec2 screenPoint);
    void set(float v);
    float steering_ = 0;
    bool held_ = false;
};
