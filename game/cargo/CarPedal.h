#pragma once
// The accelerator or the brake pedal of the car-driving controls (`Gaz`, `Brake`): held down it
// presses the pedal fully, let go it releases it. It answers only while its picture is enabled,
// which the berth watch and the cars switch with the driving; a pedal held when its picture goes
// away is released.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

class CarPedal : public skipper::Behaviour, public skipper::IPointerHandler {
public:
    enum class Pedal { Accelerator, Brake };
    Pedal pedal = Pedal::Accelerator;
    skipper::Handle<skipper::UiImage> image;  // the pedal's picture, on the same object when unset
    skipper::Handle<skipper::Text> label;     // shown with the picture

    bool held() const { return held_; }

    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onPointerDown(const skipper::PointerEvent& e) override;
    void onPointerUp(const skipper::PointerEvent& e) override;

private:
    void press(bool down);
    bool held_ = false;
};
