#pragma once
// A named clip of 16-bit PCM at 44100 Hz, mono or interleaved stereo, held in memory.
// Clips are immutable: copies share the samples and the id, so a backend may cache whatever it
// builds from a clip (a converted chunk, a pitched copy) under the id.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace skipper {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // Throws std::invalid_argument for an empty name, no samples, a channel count other than 1 or 2,
    // or a sample count that is not a whole number of frames.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels = 1);
    // A clip of `frames` frames whose samples are made by `make` the first time they are read:
    // a device that never plays a sample (the silent one) only needs the length. Throws as above;
    // the first read throws std::logic_error if `make` gives another number of samples.
    AudioClip(std::string name, std::size_t frames, int channels, std::function<std::vector<std::int16_t>()> make);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    std::size_t frameCount() const { return frames_; }
    double durationSeconds() const { return static_cast<double>(frameCount()) / kSampleRate; }
    // Interleaved when stereo.
    std::span<const std::int16_t> samples() const;
    // Largest absolute sample value, 0..32768.
    int peak() const;
    // Equal ids mean equal samples; every constructed or pitched clip gets a fresh one.
    std::uint64_t id() const { return id_; }

    // The clip resampled (linear interpolation) to sound `pitch` times higher and play 1/pitch as long.
    // With seamlessLoop the last frame interpolates towards the first and the length is rounded to
    // whole frames, so a clip that loops without a seam still does. Keeps the name.
    // Throws std::invalid_argument unless pitch is finite and > 0.
    AudioClip pitched(double pitch, bool seamlessLoop) const;

private:
    struct Samples;
    void check() const;

    std::string name_;
    int channels_;
    std::size_t frames_ = 0;
    std::shared_ptr<Samples> samples_;
    std::uint64_t id_;
};

}  // namespace skipper
