/*
 * Checks and clamps what callers ask for, then hands it to the backend's startVoice, applyVolume
 * or applyPitch. It also numbers the voices and owns the current device, created silent on first
 * use.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "engine/audio/NullAudioDevice.h"

namespace skipper {

namespace {

std::unique_ptr<AudioDevice>& currentSlot() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

int nextVoiceId() {
    // One counter serves every device, starting just past kNoVoice so that no sound gets the id
    // meaning none.
    static std::atomic<int> next{AudioDevice::kNoVoice + 1};
    return next++;
}

float checkedVolume(float volume, const char* where) {
    // Tested first because NaN compares false with both limits and would come through clamp
    // unchanged. Infinities are simply clamped.
    if (std::isnan(volume)) throw std::invalid_argument(std::string(where) + ": volume is NaN");
    return std::clamp(volume, 0.0f, 1.0f);
}

float checkedPitch(float pitch, const char* where) {
    if (!std::isfinite(pitch) || pitch <= 0.0f)
        throw std::invalid_argument(std::string(where) + ": pitch must be finite and > 0, got " +
                                    std::to_string(pitch));
    return std::clamp(pitch, AudioDevice::kMinPitch, AudioDevice::kMaxPitch);
}

}  // namespace

AudioDevice::~AudioDevice() = default;

int AudioDevice::play(const AudioClip& clip, float volume, bool loop, float pitch) {
    const std::string where = "AudioDevice::play(\"" + clip.name() + "\")";
    volume = checkedVolume(volume, where.c_str());
    pitch = checkedPitch(pitch, where.c_str());
    const int voice = nextVoiceId();
    // A failed start still uses up its id.
    return startVoice(voice, clip, volume, loop, pitch) ? voice : kNoVoice;
}

void AudioDevice::setVolume(int voice, float volume) {
    applyVolume(voice, checkedVolume(volume, "AudioDevice::setVolume"));
}

void AudioDevice::setPitch(int voice, float pitch) { applyPitch(voice, checkedPitch(pitch, "AudioDevice::setPitch")); }

AudioDevice& AudioDevice::current() {
    auto& slot = currentSlot();
    if (!slot) slot = std::make_unique<NullAudioDevice>();
    return *slot;
}

std::unique_ptr<AudioDevice> AudioDevice::setCurrent(std::unique_ptr<AudioDevice> device) {
    auto& slot = currentSlot();
    // Moved out before the slot is refilled, so the old device outlives the swap and ends when the
    // caller drops it.
    std::unique_ptr<AudioDevice> old = std::move(slot);
    slot = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    return old;
}

}  // namespace skipper
