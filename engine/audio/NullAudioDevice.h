#pragma once
// The silent device: keeps voices, times them with update(), and records what played and what was
// stopped, so tests can ask what would have been heard.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace skipper {

class NullAudioDevice : public AudioDevice {
public:
    struct Play {
        int voice;
        std::string clip;
        float volume;
        bool loop;
        float pitch;
        bool muted;  // the device was muted when it started
    };
    struct Stop {
        int voice;
        std::string clip;
        bool wasPlaying;  // false when the sound had already ended
    };

    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setMuted(bool muted) override { muted_ = muted; }
    bool isMuted() const override { return muted_; }
    void update(double dt) override;
    const char* backendName() const override { return "null"; }

    const std::vector<Play>& plays() const { return plays_; }
    const std::vector<Stop>& stops() const { return stops_; }
    // What the voice was last set to; -1 for a voice this device never started.
    float volumeOf(int voice) const;
    float pitchOf(int voice) const;
    // Forgets the record (not the voices).
    void clearRecord();

protected:
    bool startVoice(int voice, const AudioClip& clip, float volume, bool loop, float pitch) override;
    void applyVolume(int voice, float volume) override;
    void applyPitch(int voice, float pitch) override;

private:
    struct Voice {
        std::string clip;
        float volume, pitch;
        bool loop;
        double remaining;  // seconds left of a one-shot
        bool playing;
    };
    std::unordered_map<int, Voice> voices_;
    std::vector<Play> plays_;
    std::vector<Stop> stops_;
    bool muted_ = false;
};

}  // namespace skipper
