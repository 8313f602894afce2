#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skipper {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTau = 2.0 * std::numbers::pi;

std::size_t framesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// xorshift32: the same noise on every platform and standard library, unlike std:: distributions.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Coefficient of a one-pole low-pass at `hz`.
double onePole(double hz) { return 1.0 - std::exp(-kTau * hz / kRate); }

// Scales to `peak` of full scale. One-shots also get a 1 ms fade-in and a 10 ms fade-out so they
// neither start nor stop with a click; a loop is left untouched so its seam stays seamless.
AudioClip finish(const char* name, std::vector<double> wave, double peak, bool oneShot) {
    if (oneShot) {
        const std::size_t in = std::min(wave.size(), framesFor(0.001));
        const std::size_t out = std::min(wave.size(), framesFor(0.010));
        for (std::size_t i = 0; i < in; ++i) wave[i] *= static_cast<double>(i) / in;
        for (std::size_t i = 0; i < out; ++i) wave[wave.size() - 1 - i] *= static_cast<double>(i) / out;
    }
    double largest = 0.0;
    for (double s : wave) largest = std::max(largest, std::abs(s));
    const double gain = largest > 0.0 ? peak * 32767.0 / largest : 0.0;
    std::vector<std::int16_t> pcm(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave[i] * gain, -32767.0, 32767.0)));
    return AudioClip(name, std::move(pcm));
}

struct ThudShape {
    const char* name;
    double seconds;
    double startHz, endHz;  // the body's pitch sags as the hull rings down
    double decay;           // seconds to fall to 1/e
    double overtone;        // ratio of the hull's second mode to the body
    double overtoneLevel, overtoneDecay;
};

// Lengths in seconds, read by the generators and by frames().
constexpr double kEngineSeconds = 1.0, kClickSeconds = 0.025, kHornSeconds = 1.6, kSplashSeconds = 0.9,
                 kWinSeconds = 1.2, kHarbourSeconds = 8.0;

constexpr ThudShape kThuds[] = {
    {"thud1", 0.60, 66.0, 48.0, 0.160, 1.50, 0.30, 0.080},
    {"thud2", 0.35, 124.0, 92.0, 0.070, 2.76, 0.25, 0.040},
};

}  // namespace

std::size_t ClipSynth::frames(std::string_view name) {
    for (const ThudShape& t : kThuds)
        if (name == t.name) return framesFor(t.seconds);
    const std::pair<std::string_view, double> lengths[] = {{"engine", kEngineSeconds}, {"click", kClickSeconds},
                                                           {"horn", kHornSeconds},     {"splash", kSplashSeconds},
                                                           {"win", kWinSeconds},       {"harbour", kHarbourSeconds}};
    for (const auto& [n, seconds] : lengths)
        if (name == n) return framesFor(seconds);
    throw std::invalid_argument("ClipSynth: no clip named \"" + std::string(name) + "\"");
}

AudioClip ClipSynth::thud(int variant) {
    if (variant != 1 && variant != 2)
        throw std::invalid_argument("ClipSynth::thud: variant must be 1 or 2, got " + std::to_string(variant));
    const ThudShape& s = kThuds[variant - 1];
    Noise noise(0x7d0du + static_cast<std::uint32_t>(variant));
    std::vector<double> wave(framesFor(s.seconds));
    double phase = 0.0, smack = 0.0;
    const double smackPole = onePole(900.0);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = i / kRate;
        const double hz = s.endHz + (s.startHz - s.endHz) * std::exp(-t / 0.05);
        phase += kTau * hz / kRate;
        const double body = std::sin(phase) * std::exp(-t / s.decay);
        const double mode = s.overtoneLevel * std::sin(phase * s.overtone) * std::exp(-t / s.overtoneDecay);
        smack += smackPole * (noise.next() - smack);  // the contact itself: a dull burst of noise
        wave[i] = body + mode + 0.6 * smack * std::exp(-t / 0.012);
    }
    return finish(s.name, std::move(wave), 0.9, true);
}

AudioClip ClipSynth::engineHum() {
    // Whole cycles per second for every partial, so one second loops exactly. 55 against 56 Hz
    // beats once a second: the slow throb of a big diesel.
    struct Partial {
        double hz, level;
    };
    constexpr Partial kPartials[] = {{55, 1.0}, {56, 0.4}, {110, 0.5}, {165, 0.3}, {220, 0.15}, {330, 0.08}};
    const std::size_t frames = framesFor(kEngineSeconds);
    std::vector<double> wave(frames, 0.0);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = i / kRate;
        double s = 0.0;
        for (const Partial& p : kPartials) s += p.level * std::sin(kTau * p.hz * t);
        wave[i] = s * (1.0 + 0.15 * std::sin(kTau * 6.0 * t));  // firing rhythm
    }
    // Rumble: low-passed noise filtered round the loop twice, so the filter's state at the first
    // frame is the one it reached at the last and the noise joins up too.
    Noise noise(0xe791e5u);
    std::vector<double> rumble(frames);
    for (double& r : rumble) r = noise.next();
    const double pole = onePole(180.0);
    double state = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < frames; ++i) {
            state += pole * (rumble[i] - state);
            if (pass == 1) wave[i] += 0.35 * state;
        }
    // Start the loop where it is nearest silence: a pitch change starts a fresh copy from frame 0
    // under the fading old one. Rotating a loop keeps it seamless.
    const auto quietest =
        std::min_element(wave.begin(), wave.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    std::rotate(wave.begin(), quietest, wave.end());
    return finish("engine", std::move(wave), 0.7, false);
}

AudioClip ClipSynth::click() {
    Noise noise(0xc11cu);
    std::vector<double> wave(framesFor(kClickSeconds));
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = i / kRate;
        const double tone = std::sin(kTau * 1800.0 * t) + 0.4 * std::sin(kTau * 3200.0 * t);
        const double tick = t < 0.002 ? noise.next() * (1.0 - t / 0.002) : 0.0;
        wave[i] = tone * std::exp(-t / 0.004) + 0.5 * tick;
    }
    return finish("click", std::move(wave), 0.6, true);
}

AudioClip ClipSynth::horn() {
    const double seconds = kHornSeconds, attack = 0.08, release = 0.25;
    std::vector<double> wave(framesFor(seconds));
    double phaseA = 0.0, phaseB = 0.0, soft = 0.0;
    const double pole = onePole(1400.0);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = i / kRate;
        const double hz = 92.0 * (1.0 + 0.003 * std::sin(kTau * 5.0 * t));
        phaseA += kTau * hz / kRate;
        phaseB += kTau * (hz + 0.6) / kRate;  // a second reed slightly off, for body
        double s = 0.0;
        for (int n = 1; n <= 8; ++n) s += (std::sin(n * phaseA) + 0.7 * std::sin(n * phaseB)) / n;
        soft += pole * (s - soft);
        const double env = std::min({1.0, t / attack, (seconds - t) / release});
        wave[i] = soft * std::max(0.0, env);
    }
    return finish("horn", std::move(wave), 0.8, true);
}

AudioClip ClipSynth::splash(std::uint32_t seed) {
    Noise noise(seed);
    std::vector<double> wave(framesFor(kSplashSeconds));
    double low = 0.0, lower = 0.0;
    const double floorPole = onePole(250.0);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = i / kRate;
        const double cutoff = 600.0 + 2900.0 * std::exp(-t / 0.2);
        low += onePole(cutoff) * (noise.next() - low);
        lower += floorPole * (low - lower);
        const double band = low - lower;  // drop the rumble under the spray
        // The hit, then the water falling back a little later.
        const double env =
            std::min(1.0, t / 0.015) * std::exp(-t / 0.25) + (t > 0.12 ? 0.5 * std::exp(-(t - 0.12) / 0.15) : 0.0);
        wave[i] = band * env;
    }
    return finish("splash", std::move(wave), 0.7, true);
}

AudioClip ClipSynth::harbourAmbience() {
    const std::size_t frames = framesFor(kHarbourSeconds);
    Noise noise(0x4a7b02u);
    std::vector<double> raw(frames);
    for (double& r : raw) r = noise.next();
    std::vector<double> wave(frames, 0.0);
    // Low-passed noise for the lapping, filtered round the loop twice so it joins up.
    const double pole = onePole(420.0);
    double state = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < frames; ++i) {
            state += pole * (raw[i] - state);
            if (pass == 0) continue;
            const double t = i / kRate;
            // Swells of 4 s and 8/3 s: whole cycles in the loop.
            const double swell = 0.55 + 0.3 * std::sin(kTau * t / 4.0) + 0.15 * std::sin(kTau * t * 3.0 / 8.0);
            wave[i] = state * swell;
        }
    // Two far gulls: a falling whistle each, well inside the loop.
    for (double start : {1.3, 5.1}) {
        for (std::size_t i = framesFor(start); i < framesFor(start + 0.45); ++i) {
            const double t = i / kRate - start;
            const double hz = 1900.0 - 900.0 * t / 0.45;
            const double env = std::sin(std::numbers::pi * t / 0.45);
            wave[i] += 0.12 * env * env * std::sin(kTau * hz * t);
        }
    }
    return finish("harbour", std::move(wave), 0.5, false);
}

AudioClip ClipSynth::winJingle() {
    struct Note {
        double hz, start, decay;
    };
    constexpr Note kNotes[] = {{523.25, 0.00, 0.20}, {659.26, 0.14, 0.20}, {783.99, 0.28, 0.20}, {1046.50, 0.42, 0.35}};
    const double seconds = kWinSeconds;
    std::vector<double> wave(framesFor(seconds), 0.0);
    for (const Note& n : kNotes) {
        // Each note is cut off softly where the next begins, so the melody steps upwards rather
        // than piling into a chord; the last one rings to the end.
        const double end = &n == &kNotes[std::size(kNotes) - 1] ? seconds : (&n + 1)->start + 0.02;
        for (std::size_t i = framesFor(n.start); i < wave.size() && i < framesFor(end); ++i) {
            const double t = i / kRate - n.start;
            const double x = kTau * n.hz * t;
            const double tone = std::sin(x) + 0.3 * std::sin(2 * x) + 0.1 * std::sin(3 * x);
            const double env =
                std::min(1.0, t / 0.005) * std::exp(-t / n.decay) * std::clamp((end - n.start - t) / 0.02, 0.0, 1.0);
            wave[i] += tone * env;
        }
    }
    return finish("win", std::move(wave), 0.75, true);
}

}  // namespace skipper
