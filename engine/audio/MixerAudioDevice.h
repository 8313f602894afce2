#pragma once
// The real device: SDL_mixer over SDL's audio output, one mixer channel per voice, channels added
// as more voices sound at once.
//
// Pitch: SDL_mixer cannot change a channel's rate, so each pitch is a resampled copy of the clip,
// made on first use and kept, on a grid of kPitchStepsPerOctave steps per octave (a quarter tone,
// under what the ear notices as a step in a hum). Changing a looping voice's pitch starts the new
// copy on a fresh channel and fades the old one out over kCrossfadeMs, so the engine hum can follow
// the thrust without clicks. A one-shot keeps the pitch it started with.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace skipper {

class MixerAudioDevice : public AudioDevice {
public:
    static constexpr int kPitchStepsPerOctave = 24;
    static constexpr int kCrossfadeMs = 30;
    static constexpr int kMaxChannels = 256;

    // What has come out of the mixer, after volumes and mute.
    struct OutputLevel {
        std::uint64_t frames;  // frames mixed since the device opened
        int peak;              // largest absolute sample since the last takeOutputLevel(), 0..32768
    };

    // Opens the default output at 44100 Hz, 16-bit stereo (SDL converts for the hardware); the
    // SDL_AUDIODRIVER environment variable picks the driver, "dummy" for tests. Only one may be open
    // at a time. Throws std::runtime_error saying which driver failed and why.
    MixerAudioDevice();
    ~MixerAudioDevice() override;
    // A thread other than the main one that opened a device ends with this: SDL keeps per-thread
    // state (its error text) that it frees only when asked.
    static void threadDone();
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setMuted(bool muted) override;
    bool isMuted() const override;
    const char* backendName() const override { return "sdl_mixer"; }

    // Safe to call while the device plays; resets the peak.
    OutputLevel takeOutputLevel();
    int channelCount() const;
    // The SDL audio driver in use, e.g. "pulseaudio" or "dummy".
    const char* driverName() const;

protected:
    bool startVoice(int voice, const AudioClip& clip, float volume, bool loop, float pitch) override;
    void applyVolume(int voice, float volume) override;
    void applyPitch(int voice, float pitch) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
