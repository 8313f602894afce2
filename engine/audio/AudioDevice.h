#pragma once
// Where sound goes: a set of voices, each one clip playing once or looped at its own volume and
// pitch, plus a master mute (the listener). Backends: MixerAudioDevice (SDL_mixer) and
// NullAudioDevice (records what played, for headless runs and tests).
//
// Voice ids are unique across the whole process and never reused, so an id kept after its sound
// ended, or after the current device was replaced, simply refers to nothing: stop, setVolume and
// setPitch ignore it and isPlaying says false. Use from the main thread only.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace skipper {

class AudioDevice {
public:
    static constexpr int kNoVoice = 0;
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

    virtual ~AudioDevice();

    // Starts `clip` from its beginning on a new voice. Volume is clamped to 0..1, pitch to
    // kMinPitch..kMaxPitch. Returns the voice, or kNoVoice if the backend could not play it
    // (lastError() says why). Throws std::invalid_argument for a NaN volume or a pitch that is
    // not finite and > 0.
    int play(const AudioClip& clip, float volume, bool loop, float pitch = 1.0f);
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    // Same clamping and errors as play().
    void setVolume(int voice, float volume);
    void setPitch(int voice, float pitch);

    // Muted: every voice goes on (and new ones start) but nothing is heard.
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;

    // Once a frame with the frame's delta, in seconds. SDL's device keeps its own time; the null
    // device uses this as its clock, so one-shots end after their length in frames stepped.
    virtual void update(double dt) {}

    virtual const char* backendName() const = 0;
    // The last reason play() returned kNoVoice; empty if it never did.
    const std::string& lastError() const { return lastError_; }

    // The device the audio components use. Until something is set it is a NullAudioDevice, so
    // they work headless.
    static AudioDevice& current();
    // Replaces the current device (nullptr puts a fresh NullAudioDevice) and hands back the old
    // one; destroy it to stop its voices.
    static std::unique_ptr<AudioDevice> setCurrent(std::unique_ptr<AudioDevice> device);

protected:
    // Called with checked arguments; `voice` is a fresh id to use for the sound.
    virtual bool startVoice(int voice, const AudioClip& clip, float volume, bool loop, float pitch) = 0;
    virtual void applyVolume(int voice, float volume) = 0;
    virtual void applyPitch(int voice, float pitch) = 0;
    void setLastError(std::string error) { lastError_ = std::move(error); }

private:
    std::string lastError_;
};

}  // namespace skipper
