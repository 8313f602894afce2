#pragma once
// The sound switch as stored: "pause" holds the switch once it has been pressed (1 on, 0 off);
// before that "sound" decides (1 or absent: on). Placed beside an AudioListener, it sets the
// listener at start, so the menu's choice holds in every scene and at the next start.
#include "engine/core/Behaviour.h"

class SoundSetting : public skipper::Behaviour {
public:
    static bool on();
    static void store(bool on);

    void onStart() override;
};
