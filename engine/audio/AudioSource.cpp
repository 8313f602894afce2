/*
 * Plays one named clip at a time on the current audio device. voice_ links the source to its
 * sound: play() ends the old voice and stores a new one, and stop() and the setters act on it. Bad
 * settings and failed starts are logged instead of thrown.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

namespace {

std::string clipNames() {
    std::string out;
    for (const std::string& n : ClipLibrary::names()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Only NaN is refused; a volume outside 0..1 passes and the device clamps it. These tests mirror
// the ones for which the device would throw.
bool validVolume(float v) { return !std::isnan(v); }
bool validPitch(float p) { return std::isfinite(p) && p > 0.0f; }

}  // namespace

AudioSource::AudioSource() { AudioSystem::instance(); }

AudioSource::~AudioSource() {
    if (voice_ != AudioDevice::kNoVoice) AudioDevice::current().stop(voice_);
}

void AudioSource::onStart() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::play() {
    // Comes before every check, so a play() that is then refused still silences the previous
    // sound.
    stop();
    if (!isActiveAndEnabled()) {
        // Nothing would stop it again: onDisable has already been.
        Log::warning(describe() + ": cannot play \"" + clip + "\" while the source is disabled or its object inactive");
        return;
    }
    const AudioClip* found = ClipLibrary::find(clip);
    if (!found) {
        Log::error(describe() + ": no clip named \"" + clip + "\" (there are " + clipNames() + ")");
        return;
    }
    // Checked again here because the members are also registered as plain fields, which bypass the
    // setters.
    if (!validVolume(volume) || !validPitch(pitch)) {
        Log::error(describe() + ": cannot play \"" + clip + "\" at volume " + std::to_string(volume) + ", pitch " +
                   std::to_string(pitch) + " (volume 0..1, pitch > 0)");
        return;
    }
    AudioDevice& device = AudioDevice::current();
    // A refusal stores kNoVoice, leaving the source idle.
    voice_ = device.play(*found, volume, loop, pitch);
    if (voice_ == AudioDevice::kNoVoice) Log::error(describe() + ": " + device.lastError());
}

void AudioSource::stop() {
    if (voice_ == AudioDevice::kNoVoice) return;
    AudioDevice::current().stop(voice_);
    voice_ = AudioDevice::kNoVoice;
}

bool AudioSource::isPlaying() const {
    // A one-shot that ran out leaves its id in voice_, so the device has to be asked as well.
    return voice_ != AudioDevice::kNoVoice && AudioDevice::current().isPlaying(voice_);
}

void AudioSource::setVolume(float value) {
    if (!validVolume(value)) {
        Log::error(describe() + ": volume is NaN; keeping " + std::to_string(volume));
        return;
    }
    // Kept unclamped: 1.5 stays 1.5 here while the device plays at 1. With no voice, the value
    // waits for the next play().
    volume = value;
    if (voice_ != AudioDevice::kNoVoice) AudioDevice::current().setVolume(voice_, value);
}

void AudioSource::setPitch(float value) {
    if (!validPitch(value)) {
        Log::error(describe() + ": pitch must be finite and > 0, got " + std::to_string(value) + "; keeping " +
                   std::to_string(pitch));
        return;
    }
    pitch = value;
    if (voice_ != AudioDevice::kNoVoice) AudioDevice::current().setPitch(voice_, value);
}

}  // namespace skipper

// Names are bound to the members themselves, so a volume or pitch written this way does not reach
// a voice already playing; the next play() picks it up.
SKIPPER_TYPE(skipper::AudioSource, "AudioSource") {
    using skipper::AudioSource;
    type.base<skipper::Behaviour>();
    type.field("clip", &AudioSource::clip);
    type.field("volume", &AudioSource::volume);
    type.field("pitch", &AudioSource::pitch);
    type.field("loop", &AudioSource::loop);
    type.field("playOnAwake", &AudioSource::playOnAwake);
    type.op("play", &AudioSource::play);
    type.op("stop", &AudioSource::stop);
}
