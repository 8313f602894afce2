/*
 * Plays clips through SDL_mixer by giving each voice number a mixer channel. Starting a voice
 * rounds its pitch to a step, takes the clip's chunk for that step from a cache or builds it from
 * a WAV image in memory, and plays it on a free channel. A chunk has a fixed pitch, so a pitch
 * change on a loop starts another chunk and fades the old one out. Channels are reused, so a voice
 * counts as playing only while its channel still carries its number and sounds. The audio thread
 * shares just the frame count and the peak, both atomic.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/audio/MixerLibrary.h"

#if !SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
#error "SDL_mixer 2.6 or newer is needed (Mix_MasterVolume)"
#endif

namespace skipper {

namespace {

constexpr int kOutputChannels = 2;
constexpr int kFirstChannels = 16;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency

// Claimed by the constructor and released by the destructor; atomic because AudioSystem may
// construct a device on another thread.
std::atomic<bool> deviceOpen{false};

const MixerLibrary& mixer() { return MixerLibrary::get(); }

int mixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// Needs pitch > 0. Pitch 1 gives step 0, 2 gives kPitchStepsPerOctave and 0.5 its negative;
// pitches that round to one step share a chunk.
int pitchStep(float pitch) {
    return static_cast<int>(std::lround(MixerAudioDevice::kPitchStepsPerOctave * std::log2(pitch)));
}

// Lowest byte first, whatever the machine's own order: 2036 in 4 bytes goes out as F4 07 00 00.
void putLe(std::vector<Uint8>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Uint8>(value >> (8 * i)));
}

// A RIFF/WAVE image of the clip, so SDL_mixer converts it to whatever the device uses.
std::vector<Uint8> wavImage(const AudioClip& clip) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
    const std::uint32_t channels = static_cast<std::uint32_t>(clip.channels());
    std::vector<Uint8> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // Leaves out the 8 bytes of tag and size so far, hence 36 of the 44 header bytes: 1000 samples
    // make 2000 data bytes, 2036 here and an image of 2044.
    putLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, channels, 2);
    putLe(out, AudioClip::kSampleRate, 4);
    putLe(out, AudioClip::kSampleRate * channels * 2, 4);
    putLe(out, channels * 2, 2);
    putLe(out, 16, 2);
    tag("data");
    putLe(out, dataBytes, 4);
    for (std::int16_t s : clip.samples()) putLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace

struct MixerAudioDevice::Impl {
    struct Voice {
        AudioClip clip;
        float volume;
        bool loop;
        int step;     // pitch step of the copy playing
        int channel;  // the channel it is heard on (a pitch change may leave an older one fading)
    };

    // An entry can outlive its sound until the next startVoice clears it, so lookups must also ask
    // owns().
    std::unordered_map<int, Voice> voices;
    std::vector<int> channelVoice;  // the voice each channel was last given
    // Keyed by clip id, pitch step and whether it was resampled as a loop; at step 0 the samples
    // are unchanged, so looped and single plays share one chunk. Chunks stay until the destructor,
    // as a channel may still be playing them.
    std::map<std::tuple<std::uint64_t, int, bool>, Mix_Chunk*> chunks;
    bool muted = false;
    std::string driver;

    // Written by the audio thread.
    std::atomic<std::uint64_t> frames{0};
    std::atomic<int> peak{0};

    // `len` is in bytes over both channels: 4096 bytes are 2048 samples, counted as 1024 frames.
    static void SDLCALL measure(void* self, Uint8* stream, int len) {
        auto* impl = static_cast<Impl*>(self);
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        const int count = len / static_cast<int>(sizeof(Sint16));
        int loudest = 0;
        for (int i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(s[i])));
        impl->frames += static_cast<std::uint64_t>(count / kOutputChannels);
        // takeOutputLevel may reset the peak in between; the exchange then fails, reloads `seen`
        // and the loop compares again.
        int seen = impl->peak.load();
        while (loudest > seen && !impl->peak.compare_exchange_weak(seen, loudest)) {}
    }

    bool owns(int voice, int channel) const {
        return channel >= 0 && channel < static_cast<int>(channelVoice.size()) && channelVoice[channel] == voice &&
               mixer().Mix_Playing(channel);
    }

    // The channel is free once SDL_mixer has finished with it; the audio thread only ever ends
    // sounds, so a free channel stays free until we start one.
    int freeChannel() {
        const int count = static_cast<int>(channelVoice.size());
        for (int ch = 0; ch < count; ++ch)
            if (!mixer().Mix_Playing(ch)) return ch;
        if (count >= kMaxChannels) return -1;
        // Doubles from 16 up to kMaxChannels. The old count is the index of the first new channel,
        // and channelVoice grows only once SDL_mixer has made them.
        const int grown = std::min(count * 2, kMaxChannels);
        if (mixer().Mix_AllocateChannels(grown) != grown) return -1;
        channelVoice.resize(static_cast<std::size_t>(grown), kNoVoice);
        return count;
    }

    Mix_Chunk* chunkFor(const AudioClip& clip, int step, bool loop, std::string& error) {
        const auto key = std::make_tuple(clip.id(), step, loop && step != 0);
        if (auto it = chunks.find(key); it != chunks.end()) return it->second;
        // Uses the step's own pitch, not the one asked for, so the cached chunk suits every pitch
        // that rounds to it.
        const AudioClip source = step == 0 ? clip : clip.pitched(std::exp2(double(step) / kPitchStepsPerOctave), loop);
        const std::vector<Uint8> wav = wavImage(source);
        // The 1 makes SDL_mixer close the reader. The chunk gets its own sample buffer, so `wav`
        // may go at return.
        Mix_Chunk* chunk = mixer().Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) {
            error = std::string("cannot load the clip into SDL_mixer: ") + Mix_GetError();
            return nullptr;
        }
        chunks.emplace(key, chunk);
        return chunk;
    }

    // Starts `chunk` on a free channel for `voice`; the channel, or -1 with `error` set.
    int start(int voice, Mix_Chunk* chunk, float volume, bool loop, std::string& error) {
        const int ch = freeChannel();
        if (ch < 0) {
            error = "no free channel among " + std::to_string(channelVoice.size()) + " (at most " +
                    std::to_string(kMaxChannels) + ")";
            return -1;
        }
        mixer().Mix_Volume(ch, mixVolume(volume));  // before it starts, so it never sounds at the last volume
        if (mixer().Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            error = std::string("Mix_PlayChannel: ") + Mix_GetError();
            return -1;
        }
        // Set only on success; after a failed start the old number stays, and owns() rejects it
        // because the channel is not playing.
        channelVoice[static_cast<std::size_t>(ch)] = voice;
        return ch;
    }

    void forgetEnded() {
        std::erase_if(voices, [&](const auto& entry) { return !owns(entry.first, entry.second.channel); });
    }
};

// A constructor that throws runs no destructor, so each failure gives back by hand what was taken
// before it.
MixerAudioDevice::MixerAudioDevice() : impl_(std::make_unique<Impl>()) {
    try {
        mixer();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("MixerAudioDevice: ") + e.what());
    }
    // Throws without clearing the flag, which belongs to the device already open.
    if (deviceOpen.exchange(true))
        throw std::runtime_error("MixerAudioDevice: one is already open; close it before opening another");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        deviceOpen = false;
        throw std::runtime_error(std::string("MixerAudioDevice: SDL audio did not start: ") + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    impl_->driver = driver ? driver : "";
    // No allowed changes: SDL converts for the hardware, so the mix is always 16-bit stereo.
    if (mixer().Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames, nullptr, 0) !=
        0) {
        // Copied first, because shutting SDL audio down may overwrite the error text.
        const std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        throw std::runtime_error("MixerAudioDevice: cannot open the audio output (driver \"" + impl_->driver +
                                 "\"): " + why);
    }
    mixer().Mix_AllocateChannels(kFirstChannels);
    impl_->channelVoice.assign(kFirstChannels, kNoVoice);
    mixer().Mix_MasterVolume(MIX_MAX_VOLUME);
    mixer().Mix_SetPostMix(&Impl::measure, impl_.get());
}

// The hook goes first so the audio thread stops writing to impl_, channels halt before their
// chunks are freed, and the flag clears last, when another device can open.
MixerAudioDevice::~MixerAudioDevice() {
    mixer().Mix_SetPostMix(nullptr, nullptr);
    mixer().Mix_HaltChannel(-1);
    for (auto& [key, chunk] : impl_->chunks) mixer().Mix_FreeChunk(chunk);
    mixer().Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

// `voice` must be a number not in use, since emplace would keep an existing entry. On failure no
// voice is recorded.
bool MixerAudioDevice::startVoice(int voice, const AudioClip& clip, float volume, bool loop, float pitch) {
    Impl& d = *impl_;
    d.forgetEnded();
    std::string error;
    const int step = pitchStep(pitch);
    Mix_Chunk* chunk = d.chunkFor(clip, step, loop, error);
    const int ch = chunk ? d.start(voice, chunk, volume, loop, error) : -1;
    if (ch < 0) {
        setLastError("MixerAudioDevice::play(\"" + clip.name() + "\"): " + error);
        return false;
    }
    d.voices.emplace(voice, Impl::Voice{clip, volume, loop, step, ch});
    return true;
}

void MixerAudioDevice::stop(int voice) {
    Impl& d = *impl_;
    // Every channel of the voice, including one still fading out after a pitch change.
    for (std::size_t ch = 0; ch < d.channelVoice.size(); ++ch)
        if (d.channelVoice[ch] == voice) {
            mixer().Mix_HaltChannel(static_cast<int>(ch));
            d.channelVoice[ch] = kNoVoice;
        }
    d.voices.erase(voice);
}

bool MixerAudioDevice::isPlaying(int voice) const {
    auto it = impl_->voices.find(voice);
    return it != impl_->voices.end() && impl_->owns(voice, it->second.channel);
}

// The volume is stored so the copy a later pitch change starts has it too; an older copy still
// fading is left alone.
void MixerAudioDevice::applyVolume(int voice, float volume) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end() || !impl_->owns(voice, it->second.channel)) return;
    it->second.volume = volume;
    mixer().Mix_Volume(it->second.channel, mixVolume(volume));
}

void MixerAudioDevice::applyPitch(int voice, float pitch) {
    Impl& d = *impl_;
    auto it = d.voices.find(voice);
    if (it == d.voices.end() || !d.owns(voice, it->second.channel)) return;
    Impl::Voice& v = it->second;
    const int step = pitchStep(pitch);
    // A one-shot keeps the pitch it started with; a loop changes only when the rounded step does.
    if (step == v.step || !v.loop) return;
    std::string error;
    Mix_Chunk* chunk = d.chunkFor(v.clip, step, true, error);
    // The new copy starts before the old one fades, so if no chunk or channel can be had the old
    // one plays on at its old pitch. During the fade both channels carry the voice's number, and
    // v.channel tells which one counts.
    const int ch = chunk ? d.start(voice, chunk, v.volume, true, error) : -1;
    if (ch < 0) {
        setLastError("MixerAudioDevice::setPitch(\"" + v.clip.name() + "\"): " + error);
        return;
    }
    mixer().Mix_FadeOutChannel(v.channel, kCrossfadeMs);
    v.channel = ch;
    v.step = step;
}

void MixerAudioDevice::setMuted(bool muted) {
    impl_->muted = muted;
    // Channels keep their own volumes and play on in silence, so unmuting needs no restart.
    mixer().Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

bool MixerAudioDevice::isMuted() const { return impl_->muted; }

// Frames are a running total; the peak covers the time since the last call. Reading and clearing
// it in one step loses no buffer measured in between.
MixerAudioDevice::OutputLevel MixerAudioDevice::takeOutputLevel() {
    return {impl_->frames.load(), impl_->peak.exchange(0)};
}

int MixerAudioDevice::channelCount() const { return static_cast<int>(impl_->channelVoice.size()); }

const char* MixerAudioDevice::driverName() const { return impl_->driver.c_str(); }

// Frees SDL's data for the calling thread, so it belongs at the end of that thread, after its last
// SDL call.
void MixerAudioDevice::threadDone() { SDL_TLSCleanup(); }

}  // namespace skipper
