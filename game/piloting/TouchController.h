#pragma once
// The level's one touch dispatcher: hands each new touch to the first registered control whose
// rectangle holds the touch-down point, and takes ended or cancelled touches away from every control.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"

class Control;

class TouchController : public skipper::Behaviour {
public:
    // The dispatcher that controls register with; the last one to come to life.
    static skipper::Handle<TouchController> Instance;

    // Appends and sorts the whole list again.
    void AddControl(Control& control);
    // The registered controls, in dispatch order.
    const std::vector<skipper::Handle<Control>>& registered() const { return controls; }

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

private:
    void AddTouch(const skipper::Touch& touch);
    void RemoveTouch(const skipper::Touch& touch);

    std::vector<skipper::Handle<Control>> controls;
    int screenHeight = 0;
};
