#pragma once
// A tick for every button of the scene as a finger or the mouse presses it, so a tap is heard
// as well as seen. The menu carries one with the synthesised "click".
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

class ButtonClicks : public skipper::Behaviour {
public:
    skipper::Handle<skipper::AudioSource> source;

    void onFrame() override;

private:
    std::vector<skipper::Button*> pressed_;
};
