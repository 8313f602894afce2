#pragma once
// The ears of the scene: sound is heard while at least one AudioListener is enabled on an active
// object; with none the current device is muted (its voices go on, silently).
#include "engine/core/Behaviour.h"

namespace skipper {

class AudioListener : public Behaviour {
public:
    AudioListener();
    ~AudioListener() override;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace skipper
