#pragma once
// Plays one ClipLibrary clip on the current AudioDevice. Fields are read when play() starts the
// sound; setVolume and setPitch also change a sound that is playing (the engine hum follows the
// thrust). The sound stops when the source is disabled, its object deactivated, or destroyed.
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Behaviour.h"

namespace skipper {

class AudioSource : public Behaviour {
public:
    std::string clip;     // a ClipLibrary name: "thud1", "engine", "horn", ...
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // > 0; the device plays AudioDevice::kMinPitch..kMaxPitch
    bool loop = false;
    bool playOnAwake = false;  // plays at onStart

    AudioSource();
    ~AudioSource() override;

    void onStart() override;
    void onDisable() override;

    // From the start of the clip; a sound already playing restarts. An unknown clip, a bad volume
    // or pitch, a disabled source or a device that refuses are logged and nothing plays.
    void play();
    void stop();
    bool isPlaying() const;
    // Bad values (NaN, a pitch not > 0) are logged and change nothing.
    void setVolume(float value);
    void setPitch(float value);

private:
    int voice_ = AudioDevice::kNoVoice;
};

}  // namespace skipper
