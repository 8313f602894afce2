#pragma once
// The loading screen's bar: it fills at a speed chosen at random every so often, then opens the
// menu. Nothing is really loaded meanwhile; the bar gives the player a moment before the menu.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace skipper {
class Text;
class UiImage;
}  // namespace skipper

namespace Brev {

class FakeLoading : public skipper::Behaviour {
public:
    float fakeLoadingTime = 3;  // progress time the bar takes to fill
    float percent = 0;          // progress, 1 = full
    skipper::Handle<skipper::UiImage> imageProgressBar;
    skipper::Handle<skipper::Text> textProgress;

    void onFrame() override;

private:
    float time = 0;   // progress time reached
    float speed = 0;  // progress per second of scaled time; 0 until first chosen
    float fs = 0;     // decides when the speed is chosen again
};

}  // namespace Brev
