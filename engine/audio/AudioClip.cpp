/*
 * Holds PCM samples ready-made or made on demand, and resamples them to another pitch. Both
 * constructors validate before they allocate the block that a clip's copies share. All reading
 * goes through samples(), which runs a pending maker first, so peak() and pitched() may trigger
 * that work and its exceptions.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace skipper {

namespace {

std::uint64_t nextClipId() {
    // Atomic, so clips built on different threads still get distinct ids; the first is 1.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

// Shared by a clip's copies: the samples, or what makes them on the first read.
struct AudioClip::Samples {
    std::vector<std::int16_t> made;
    std::function<std::vector<std::int16_t>()> make;
    // Lives in the shared block, so copies of one clip run the maker once between them.
    std::once_flag once;
};

void AudioClip::check() const {
    if (name_.empty()) throw std::invalid_argument("AudioClip: the name is empty");
    const std::string where = "AudioClip \"" + name_ + "\": ";
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument(where + "channels must be 1 or 2, got " + std::to_string(channels_));
    if (frames_ == 0) throw std::invalid_argument(where + "no samples");
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels)
    : name_(std::move(name)), channels_(channels), id_(nextClipId()) {
    // The guard avoids dividing by zero before check() can reject the channel count. Division
    // rounds down: 3 stereo samples give 1 frame, pass check() and are refused by the remainder
    // test below.
    frames_ = channels_ > 0 ? samples.size() / static_cast<std::size_t>(channels_) : 0;
    check();
    if (samples.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("AudioClip \"" + name_ + "\": " + std::to_string(samples.size()) +
                                    " samples is not a whole number of stereo frames");
    samples_ = std::make_shared<Samples>();
    samples_->made = std::move(samples);
}

AudioClip::AudioClip(std::string name, std::size_t frames, int channels,
                     std::function<std::vector<std::int16_t>()> make)
    : name_(std::move(name)), channels_(channels), frames_(frames), id_(nextClipId()) {
    check();
    samples_ = std::make_shared<Samples>();
    samples_->make = std::move(make);
}

std::span<const std::int16_t> AudioClip::samples() const {
    Samples& s = *samples_;
    // `make` is never cleared, so later reads still pass through call_once and find the flag set.
    // If the maker throws or returns the wrong size, the flag stays unset and the next read tries
    // again.
    if (s.make)
        std::call_once(s.once, [&] {
            std::vector<std::int16_t> made = s.make();
            if (made.size() != frames_ * static_cast<std::size_t>(channels_))
                throw std::logic_error("AudioClip \"" + name_ + "\": made " + std::to_string(made.size()) +
                                       " samples, not the " + std::to_string(frames_) + " frames it was declared with");
            s.made = std::move(made);
        });
    return s.made;
}

int AudioClip::peak() const {
    int best = 0;
    // Widened to int first, so -32768 gives 32768, which 16 bits cannot hold.
    for (std::int16_t s : samples()) best = std::max(best, std::abs(static_cast<int>(s)));
    return best;
}

AudioClip AudioClip::pitched(double pitch, bool seamlessLoop) const {
    if (!std::isfinite(pitch) || pitch <= 0.0)
        throw std::invalid_argument("AudioClip \"" + name_ + "\": pitch must be finite and > 0, got " +
                                    std::to_string(pitch));
    const std::size_t frames = frameCount();
    const std::span<const std::int16_t> in = samples();
    const std::size_t ch = static_cast<std::size_t>(channels_);

    // A loop maps frame j of the result to j * frames / outFrames and wraps at the end; a one-shot
    // keeps its last frame as the last point it may read.
    std::size_t outFrames;
    double step;
    if (seamlessLoop) {
        // Four frames at pitch 1.5 round from 2.67 to 3, and the step becomes 4/3 instead of 1.5,
        // so the loop spans its source exactly.
        outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(frames / pitch)));
        step = static_cast<double>(frames) / static_cast<double>(outFrames);
    } else {
        // Four frames at pitch 1.5 give floor(3 / 1.5) + 1 = 3, read at 0, 1.5 and 3. check()
        // refused empty clips, so frames - 1 cannot wrap.
        outFrames = static_cast<std::size_t>(std::floor((frames - 1) / pitch)) + 1;
        step = pitch;
    }

    std::vector<std::int16_t> out(outFrames * ch);
    for (std::size_t j = 0; j < outFrames; ++j) {
        const double pos = j * step;
        std::size_t i0 = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(i0);
        // Keeps the index inside the clip should rounding push the position up to the end.
        i0 = std::min(i0, frames - 1);
        const std::size_t i1 = seamlessLoop ? (i0 + 1) % frames : std::min(i0 + 1, frames - 1);
        for (std::size_t c = 0; c < ch; ++c) {
            const double a = in[i0 * ch + c];
            const double b = in[i1 * ch + c];
            // The result lies between two 16-bit samples, so the narrowing cannot overflow.
            out[j * ch + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    return AudioClip(name_, std::move(out), channels_);
}

}  // namespace skipper
