#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Worker.h"

namespace skipper {

AudioSystem& AudioSystem::instance() { return Engine::joined<AudioSystem>(); }

AudioSystem::AudioSystem() { applyMute(); }

bool AudioSystem::openDevice() {
    AudioSystem& system = instance();
    if (dynamic_cast<MixerAudioDevice*>(&AudioDevice::current())) return true;
    std::unique_ptr<AudioDevice> mixer;
    try {
        mixer = std::make_unique<MixerAudioDevice>();
    } catch (const std::exception& e) {
        Log::warning(std::string("no sound: ") + e.what() + "; going on with the silent " +
                     AudioDevice::current().backendName() + " device");
        return false;
    }
    // Voices of the old device end with it; sources holding them read as not playing.
    AudioDevice::setCurrent(std::move(mixer));
    system.applyMute();
    return true;
}

void AudioSystem::openDeviceBeside() {
    AudioSystem& system = instance();
    if (system.opening_.valid() || dynamic_cast<MixerAudioDevice*>(&AudioDevice::current())) return;
    system.opening_ = std::async(kOffThread, [] {
        Opened o;
        try {
            o.device = std::make_unique<MixerAudioDevice>();
        } catch (const std::exception& e) {
            o.error = e.what();
        }
#ifndef __EMSCRIPTEN__  // there the opening runs on the main thread, which keeps its state
        MixerAudioDevice::threadDone();
#endif
        return o;
    });
}

void AudioSystem::takeOpenedDevice() {
    // Where there are no threads (the browser) the opening is deferred and runs here, inline.
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
    Opened o = opening_.get();
    if (!o.device) {
        Log::warning("no sound: " + o.error + "; going on with the silent " + AudioDevice::current().backendName() +
                     " device");
        return;
    }
    AudioDevice::setCurrent(std::move(o.device));
    applyMute();
    Log::info(std::string("sound ") + AudioDevice::current().backendName());
}

void AudioSystem::closeDevice() {
    AudioSystem& system = instance();
    if (system.opening_.valid()) system.opening_.get();  // opened too late: goes unused
    if (dynamic_cast<MixerAudioDevice*>(&AudioDevice::current())) AudioDevice::setCurrent(nullptr);
}

void AudioSystem::present() {
    takeOpenedDevice();
    applyMute();
    AudioDevice::current().update(Time::unscaledDeltaTime());
}

void AudioSystem::listenerOn(const AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
    if (listeners_.size() == 1) applyMute();
}

void AudioSystem::listenerOff(const AudioListener* listener) {
    if (std::erase(listeners_, listener) > 0 && listeners_.empty()) applyMute();
}

void AudioSystem::applyMute() {
    AudioDevice& device = AudioDevice::current();
    // A suspended game is silent, as an app behind an advert on a phone.
    const bool muted = listeners_.empty() || Engine::gameSuspended();
    if (device.isMuted() != muted) device.setMuted(muted);
}

}  // namespace skipper
