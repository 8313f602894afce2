/*
 * Simulates voices without sound: starting one stores its state and logs the play, update() counts
 * one-shots down, and stop() logs the stop and silences the voice. A finished or stopped voice
 * keeps its entry, so its volume and pitch can still be read and a second stop is still logged.
 */
#include "engine/audio/NullAudioDevice.h"

namespace skipper {

bool NullAudioDevice::startVoice(int voice, const AudioClip& clip, float volume, bool loop, float pitch) {
    // Like SDL_mixer, a one-shot's length is fixed by the pitch it starts at.
    voices_[voice] = {clip.name(), volume, pitch, loop, clip.durationSeconds() / pitch, true};
    plays_.push_back({voice, clip.name(), volume, loop, pitch, muted_});
    return true;
}

void NullAudioDevice::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    stops_.push_back({voice, it->second.clip, it->second.playing});
    it->second.playing = false;
}

bool NullAudioDevice::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

// A 2 s one-shot started at pitch 2 has 1 s remaining, so two updates of 0.5 end it. Loops run
// until stop().
void NullAudioDevice::update(double dt) {
    for (auto& [id, v] : voices_) {
        if (!v.playing || v.loop) continue;
        v.remaining -= dt;
        if (v.remaining <= 0.0) v.playing = false;
    }
}

void NullAudioDevice::applyVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioDevice::applyPitch(int voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

float NullAudioDevice::volumeOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

float NullAudioDevice::pitchOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.pitch;
}

void NullAudioDevice::clearRecord() {
    plays_.clear();
    stops_.clear();
}

}  // namespace skipper
