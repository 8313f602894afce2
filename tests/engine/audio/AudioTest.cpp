// Synthesised clips, the clip library, the null device's record, and the SDL_mixer device on SDL's
// dummy driver (which mixes in real time without a sound card).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"

using namespace skipper;

namespace {

// The largest positive 16-bit sample. The loudness limits below are fractions of it, so 0.95 means
// about 31128 and 0.01 about 327.
constexpr double kFullScale = 32767.0;

// Upward zero crossings per second between two times: the dominant pitch of a simple tone.
double crossingsPerSecond(const AudioClip& clip, double from, double to) {
    auto s = clip.samples();
    const std::size_t a = static_cast<std::size_t>(from * AudioClip::kSampleRate);
    // An end time past the clip is cut back to its length, and the division below uses the window
    // that was really scanned, so the rate isn't diluted by time that doesn't exist.
    const std::size_t b = std::min(s.size(), static_cast<std::size_t>(to * AudioClip::kSampleRate));
    int count = 0;
    for (std::size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++count;
    return count / (static_cast<double>(b - a) / AudioClip::kSampleRate);
}

// When the sound last rises above a tenth of its peak.
double ringTime(const AudioClip& clip) {
    auto s = clip.samples();
    const int threshold = clip.peak() / 10;
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::abs(int(s[i])) > threshold) last = i;
    return static_cast<double>(last) / AudioClip::kSampleRate;
}

// Holds what is needed to judge a loop: a seam can't be heard as a click if the step and bend
// across it are no larger than those the waveform already makes elsewhere.
struct Seam {
    int jump, worstStep;  // the step over the seam and the largest step inside the clip
    int bend, worstBend;  // the same for the change of slope
};

Seam seamOf(const AudioClip& clip) {
    auto s = clip.samples();
    const std::size_t n = s.size();
    // Wrapping the index puts sample 0 right after sample n - 1, as a looping player would.
    // Widening to int keeps the differences of 16-bit samples from overflowing.
    auto at = [&](std::size_t i) { return int(s[i % n]); };
    // The bend is the second difference of three neighbours: 0, 10, 25 gives 25 - 20 + 0 = 5. Two
    // such triples straddle the seam, (n-2, n-1, 0) and (n-1, 0, 1), and the larger one is kept.
    const int bendBefore = std::abs(at(0) - 2 * at(n - 1) + at(n - 2));
    const int bendAfter = std::abs(at(1) - 2 * at(0) + at(n - 1));
    Seam seam{std::abs(at(0) - at(n - 1)), 0, std::max(bendBefore, bendAfter), 0};
    // Starts at 2 because a bend needs two earlier samples, and stops before n so that nothing
    // wraps. A bad seam therefore can't raise the very limits it is compared with.
    for (std::size_t i = 2; i < n; ++i) {
        seam.worstStep = std::max(seam.worstStep, std::abs(at(i) - at(i - 1)));
        seam.worstBend = std::max(seam.worstBend, std::abs(at(i) - 2 * at(i - 1) + at(i - 2)));
    }
    return seam;
}

// Root mean square, a measure of average loudness where the peak shows only the single loudest
// sample. The sum is a double because three full-scale squares already exceed a 32-bit int.
double rms(const AudioClip& clip) {
    double sum = 0.0;
    for (std::int16_t v : clip.samples()) sum += double(v) * v;
    return std::sqrt(sum / clip.samples().size());
}

}  // namespace

// --- clips -------------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    std::function<AudioClip()> make;
    double minSeconds, maxSeconds;
    bool loops;
};

class SynthesisedClip : public ::testing::TestWithParam<ClipCase> {};

// Runs once for each row. The duration bounds are inclusive. A high peak alone could come from one
// spike in silence, so the rms floor, about 655, is checked as well.
TEST_P(SynthesisedClip, HasAUsableShape) {
    const ClipCase& c = GetParam();
    const AudioClip clip = c.make();
    EXPECT_EQ(clip.name(), c.name);
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_GE(clip.durationSeconds(), c.minSeconds);
    EXPECT_LE(clip.durationSeconds(), c.maxSeconds);
    // Loud enough to hear, with headroom for several voices, and never clipped.
    EXPECT_GE(clip.peak(), 0.3 * kFullScale);
    EXPECT_LE(clip.peak(), 0.95 * kFullScale);
    EXPECT_GE(rms(clip), 0.02 * kFullScale) << "mostly silence";
    // Loops are exempt because their end runs into their start; what matters for them is the seam,
    // which the engine hum test measures.
    if (!c.loops) {
        // A one-shot that starts or stops away from zero clicks.
        EXPECT_LE(std::abs(int(clip.samples().front())), 0.01 * kFullScale);
        EXPECT_LE(std::abs(int(clip.samples().back())), 0.01 * kFullScale);
    }
    // A second synthesis must give the same samples one for one, so any randomness in a sound has
    // to come from a fixed seed.
    const AudioClip again = c.make();
    EXPECT_TRUE(std::ranges::equal(clip.samples(), again.samples())) << "not deterministic";
}

// The last lambda turns each row's name into the test suffix. GoogleTest needs these to be unique
// and made of letters, digits or underscores, so a new clip name must fit that too.
INSTANTIATE_TEST_SUITE_P(Clips, SynthesisedClip,
                         ::testing::Values(ClipCase{"thud1", [] { return ClipSynth::thud(1); }, 0.3, 1.0, false},
                                           ClipCase{"thud2", [] { return ClipSynth::thud(2); }, 0.15, 0.8, false},
                                           ClipCase{"engine", [] { return ClipSynth::engineHum(); }, 0.5, 2.0, true},
                                           ClipCase{"click", [] { return ClipSynth::click(); }, 0.005, 0.1, false},
                                           ClipCase{"horn", [] { return ClipSynth::horn(); }, 0.8, 3.0, false},
                                           ClipCase{"splash", [] { return ClipSynth::splash(); }, 0.3, 1.5, false},
                                           ClipCase{"win", [] { return ClipSynth::winJingle(); }, 0.5, 2.0, false},
                                           ClipCase{"harbour", [] { return ClipSynth::harbourAmbience(); }, 6.0, 10.0,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipSynthTest, TheTwoThudsDifferInPitchAndRing) {
    const AudioClip one = ClipSynth::thud(1), two = ClipSynth::thud(2);
    EXPECT_GE(crossingsPerSecond(two, 0.0, 0.1) / crossingsPerSecond(one, 0.0, 0.1), 1.3);
    EXPECT_GE(ringTime(one) / ringTime(two), 1.3);
    EXPECT_THROW(ClipSynth::thud(0), std::invalid_argument);
    EXPECT_THROW(ClipSynth::thud(3), std::invalid_argument);
}

TEST(ClipSynthTest, EngineHumLoopsWithoutASeamAtAnyPitch) {
    const AudioClip hum = ClipSynth::engineHum();
    // A pitch change restarts the loop under the old copy, so it should begin near silence.
    EXPECT_LE(std::abs(int(hum.samples().front())), 0.005 * kFullScale);
    for (double pitch : {1.0, 0.7, 1.5, 2.3}) {
        // Pitch 1.0 measures the hum as synthesised; the other pitches measure resampled copies,
        // where the loop flag matters because the resampling itself could open a seam.
        const Seam seam = seamOf(pitch == 1.0 ? hum : hum.pitched(pitch, true));
        EXPECT_LE(seam.jump, seam.worstStep) << "pitch " << pitch;
        EXPECT_LE(seam.bend, seam.worstBend) << "pitch " << pitch;
    }
    // The measure does notice a seam: the same hum cut short somewhere in a cycle.
    auto s = hum.samples();
    // This control case shows that the checks above can fail. It needs a hum of more than 30000
    // samples, so shortening the hum means lowering this number.
    const AudioClip cut("cut", std::vector<std::int16_t>(s.begin(), s.begin() + 30000));
    const Seam bad = seamOf(cut);
    EXPECT_GT(bad.jump, bad.worstStep);
}

TEST(ClipSynthTest, WinJingleRises) {
    const AudioClip win = ClipSynth::winJingle();
    EXPECT_GE(crossingsPerSecond(win, 0.45, 0.7) / crossingsPerSecond(win, 0.0, 0.12), 1.6);
}

// Both clips are temporaries, but they live until the end of the full expression, so the
// comparison reads their samples while they still exist.
TEST(ClipSynthTest, SplashNoiseFollowsTheSeed) {
    EXPECT_FALSE(std::ranges::equal(ClipSynth::splash(1).samples(), ClipSynth::splash(2).samples()));
}

// --- AudioClip ---------------------------------------------------------------------------------

TEST(AudioClipTest, RejectsMalformedClipsNamingThem) {
    // `mentions` is text that must appear in the exception's message, so a rejection for the wrong
    // reason fails the case too.
    struct Bad {
        const char* what;
        std::function<void()> make;
        const char* mentions;
    };
    const Bad cases[] = {
        {"empty name",
         [] {
             AudioClip("", {1, 2});
         },
         "name is empty"},
        {"no samples", [] { AudioClip("hum", {}); }, "\"hum\""},
        {"three channels",
         [] {
             AudioClip("hum", {1, 2, 3}, 3);
         },
         "channels"},
        {"half a stereo frame",
         [] {
             // Three samples over two channels make one and a half frames.
             AudioClip("hum", {1, 2, 3}, 2);
         },
         "\"hum\""},
    };
    for (const Bad& c : cases) {
        try {
            c.make();
            // Reached only if the constructor didn't throw. An exception of another type isn't
            // caught here and fails the test through GoogleTest.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Pitching works like playing a tape faster: at 2.0 the clip has half the frames and twice the
// frequency. The copy keeps its name but has an id of its own, so an id identifies sample data
// where a name doesn't.
TEST(AudioClipTest, PitchedChangesLengthAndPitchTogether) {
    const AudioClip hum = ClipSynth::engineHum();
    const AudioClip up = hum.pitched(2.0, true);
    EXPECT_EQ(up.frameCount(), hum.frameCount() / 2);
    EXPECT_EQ(up.name(), hum.name());
    EXPECT_NE(up.id(), hum.id());
    // Half a second of the raised copy covers the same material as one second of the original, so
    // about the same number of crossings falls in half the time.
    EXPECT_NEAR(crossingsPerSecond(up, 0, 0.5) / crossingsPerSecond(hum, 0, 1), 2.0, 0.1);

    const AudioClip horn = ClipSynth::horn();
    const AudioClip down = horn.pitched(0.5, false);
    EXPECT_NEAR(down.durationSeconds(), horn.durationSeconds() * 2, 0.001);
    // Zero and NaN give no usable length, so both must be refused.
    EXPECT_THROW(horn.pitched(0.0, false), std::invalid_argument);
    EXPECT_THROW(horn.pitched(std::nan(""), true), std::invalid_argument);
}

// The left channel climbs from 0 to 9990 and the right is its exact negative, so any leak between
// channels breaks the sign or the mirror. At 1.37 most output frames fall between input frames.
// The exact mirror also needs rounding that is symmetric about zero: flooring 13.7 and -13.7 would
// give 13 and -14.
TEST(AudioClipTest, PitchedKeepsStereoChannelsApart) {
    std::vector<std::int16_t> lr;
    for (int i = 0; i < 1000; ++i) lr.insert(lr.end(), {std::int16_t(i * 10), std::int16_t(-i * 10)});
    const AudioClip stereo("lr", lr, 2);
    for (bool loop : {false, true}) {
        const AudioClip p = stereo.pitched(1.37, loop);
        ASSERT_EQ(p.channels(), 2);
        auto s = p.samples();
        for (std::size_t i = 0; i < s.size(); i += 2) {
            ASSERT_GE(s[i], 0) << "frame " << i / 2;
            ASSERT_LE(s[i + 1], 0) << "frame " << i / 2;
            ASSERT_EQ(s[i], -s[i + 1]) << "frame " << i / 2;
        }
    }
}

// Length and duration come from the declared frame count, so asking for them must not run the
// maker. Reading the samples does run it, and `made` counts how often.
TEST(AudioClipTest, ALazyClipIsMadeOnceWhenFirstReadAndMustBeAsLongAsItSaid) {
    int made = 0;
    const AudioClip clip("hum", 3, 1, [&] {
        ++made;
        return std::vector<std::int16_t>{1, -7, 3};
    });
    EXPECT_EQ(made, 0);
    EXPECT_DOUBLE_EQ(clip.durationSeconds(), 3.0 / AudioClip::kSampleRate);
    // Copied before the samples exist, yet the maker runs only once for both: reading through the
    // copy also fills the original, and they share one id.
    const AudioClip copy = clip;
    EXPECT_EQ(copy.samples().size(), 3u);
    // The peak is a magnitude, so -7 counts as 7.
    EXPECT_EQ(clip.peak(), 7);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(copy.id(), clip.id());

    // The declared 4 frames can't be checked until the maker has run, so construction succeeds and
    // the mismatch appears at the first read.
    const AudioClip wrong("hum", 4, 1, [] { return std::vector<std::int16_t>{1, 2, 3}; });
    EXPECT_THROW(wrong.samples(), std::logic_error);
    EXPECT_THROW(AudioClip("hum", 0, 1, [] { return std::vector<std::int16_t>{}; }), std::invalid_argument);
    // Two frames of three channels do match the six samples, which leaves the channel count as the
    // only thing to reject.
    EXPECT_THROW(AudioClip("hum", 2, 3, [] { return std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}; }),
                 std::invalid_argument);
}

// --- ClipLibrary -------------------------------------------------------------------------------

TEST(ClipLibraryTest, HoldsEachClipOnceByName) {
    const std::vector<std::string> expected = {"thud1", "thud2", "engine", "click", "horn", "splash", "win", "harbour"};
    EXPECT_EQ(ClipLibrary::names(), expected);
    for (const std::string& name : expected) {
        const AudioClip& clip = ClipLibrary::get(name);
        EXPECT_EQ(clip.name(), name);
        EXPECT_EQ(&ClipLibrary::get(name), &clip) << name << " built twice";
        // Its length is known before it is made, and is the length of what is made.
        const std::size_t frames = clip.frameCount();
        EXPECT_EQ(clip.samples().size(), frames * size_t(clip.channels())) << name;
        EXPECT_GT(clip.peak(), 0) << name;
    }
    // The two lookups differ on an unknown name: `find` returns null, while `get` throws with a
    // message that quotes the request and lists known names such as thud1.
    EXPECT_EQ(ClipLibrary::find("ShipPunch1"), nullptr);
    try {
        ClipLibrary::get("ShipPunch1");
        ADD_FAILURE() << "unknown name accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"ShipPunch1\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("thud1"), std::string::npos) << e.what();
    }
}

// --- NullAudioDevice ---------------------------------------------------------------------------

class NullAudioDeviceTest : public ::testing::Test {
protected:
    NullAudioDevice device;
    const AudioClip& click = ClipLibrary::get("click");
    const AudioClip& hum = ClipLibrary::get("engine");
};

// Each record holds what took effect at the time of the call: volume 2.0 is stored as 1.0, and
// only the play made after muting is marked muted.
TEST_F(NullAudioDeviceTest, RecordsWhatPlayedAndWhatStopped) {
    const int a = device.play(click, 0.5f, false);
    device.setMuted(true);
    const int b = device.play(hum, 2.0f, true, 1.25f);
    ASSERT_NE(a, AudioDevice::kNoVoice);
    ASSERT_NE(b, a);
    ASSERT_EQ(device.plays().size(), 2u);
    const auto& p = device.plays()[1];
    EXPECT_EQ(p.voice, b);
    EXPECT_EQ(p.clip, "engine");
    EXPECT_FLOAT_EQ(p.volume, 1.0f) << "volume is clamped";
    EXPECT_TRUE(p.loop);
    EXPECT_FLOAT_EQ(p.pitch, 1.25f);
    EXPECT_TRUE(p.muted);
    EXPECT_FALSE(device.plays()[0].muted);

    device.stop(b);
    // A repeated stop of a known voice is still recorded, with wasPlaying false, so two entries
    // are expected from these three calls.
    device.stop(b);
    device.stop(123456789);  // never started here: nothing to record
    ASSERT_EQ(device.stops().size(), 2u);
    EXPECT_EQ(device.stops()[0].clip, "engine");
    EXPECT_TRUE(device.stops()[0].wasPlaying);
    EXPECT_FALSE(device.stops()[1].wasPlaying);
    EXPECT_FALSE(device.isPlaying(b));
}

// Time passes only through `update`. With length L, the clock reaches 0.45 L, then 0.55 L, then
// 1.05 L. The voice at pitch 2 ends at 0.5 L, between the first two, and the plain one at L,
// before the third. The loop outlasts a further 1000 seconds.
TEST_F(NullAudioDeviceTest, OneShotsEndAfterTheirLengthLoopsDoNot) {
    const double length = click.durationSeconds();
    const int plain = device.play(click, 1, false);
    const int fast = device.play(click, 1, false, 2.0f);
    const int loop = device.play(click, 1, true);
    device.update(length * 0.45);
    EXPECT_TRUE(device.isPlaying(plain));
    EXPECT_TRUE(device.isPlaying(fast));
    device.update(length * 0.1);
    EXPECT_TRUE(device.isPlaying(plain));
    EXPECT_FALSE(device.isPlaying(fast));
    device.update(length * 0.5);
    EXPECT_FALSE(device.isPlaying(plain));
    device.update(1000.0);
    EXPECT_TRUE(device.isPlaying(loop));
}

// Finite values outside the range are clamped, but a pitch must be positive and finite. NaN, zero,
// negative and infinite values throw before anything changes: the voice keeps its last volume and
// pitch, and the refused play leaves no record.
TEST_F(NullAudioDeviceTest, ClampsVolumeAndPitchAndRejectsNonsenseLosingNothing) {
    const int v = device.play(hum, 1, true);
    device.setVolume(v, -3.0f);
    EXPECT_FLOAT_EQ(device.volumeOf(v), 0.0f);
    device.setPitch(v, 100.0f);
    EXPECT_FLOAT_EQ(device.pitchOf(v), AudioDevice::kMaxPitch);
    device.setPitch(v, 0.01f);
    EXPECT_FLOAT_EQ(device.pitchOf(v), AudioDevice::kMinPitch);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(device.setVolume(v, nan), std::invalid_argument);
    EXPECT_THROW(device.setPitch(v, 0.0f), std::invalid_argument);
    EXPECT_THROW(device.setPitch(v, -1.0f), std::invalid_argument);
    EXPECT_THROW(device.setPitch(v, std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(device.play(click, nan, false), std::invalid_argument);
    EXPECT_FLOAT_EQ(device.volumeOf(v), 0.0f);
    EXPECT_FLOAT_EQ(device.pitchOf(v), AudioDevice::kMinPitch);
    EXPECT_EQ(device.plays().size(), 1u);
}

TEST(AudioDeviceTest, CurrentIsNullUntilReplacedAndIdsNeverRepeatAcrossDevices) {
    EXPECT_STREQ(AudioDevice::current().backendName(), "null");
    const int before = AudioDevice::current().play(ClipLibrary::get("horn"), 1, false);

    auto mine = std::make_unique<NullAudioDevice>();
    NullAudioDevice* raw = mine.get();
    // `setCurrent` takes ownership of the new device and returns the previous one. It is kept here
    // so that it can be put back at the end, since the current device is shared by the whole
    // process.
    auto old = AudioDevice::setCurrent(std::move(mine));
    EXPECT_EQ(&AudioDevice::current(), raw);
    const int after = AudioDevice::current().play(ClipLibrary::get("horn"), 1, false);
    EXPECT_NE(after, before);
    EXPECT_FALSE(AudioDevice::current().isPlaying(before)) << "an old device's voice must mean nothing here";

    // Passing null installs a null device, so `current` can still return a reference.
    AudioDevice::setCurrent(nullptr);
    EXPECT_NE(&AudioDevice::current(), raw);
    EXPECT_STREQ(AudioDevice::current().backendName(), "null");
    AudioDevice::setCurrent(std::move(old));
}

// --- MixerAudioDevice on the dummy driver --------------------------------------------------------

class MixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when it opens audio, so it must be set before the device is
        // constructed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        try {
            device = std::make_unique<MixerAudioDevice>();
        } catch (const std::exception& e) {
            // Skipping in SetUp also keeps the test body from running, which matters because
            // `device` is still null at this point.
            GTEST_SKIP() << "no dummy audio output: " << e.what();
        }
    }

    // Polls, since the mix runs on SDL's audio thread; the limit only stops a hang.
    static bool eventually(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // `frames` in the output level is a running total, so the target is the present total plus the
    // wait. GoogleTest's ASSERT needs a void function and leaves only this helper, so a caller
    // carries on after a stall.
    void waitFrames(std::uint64_t frames) {
        const std::uint64_t until = device->takeOutputLevel().frames + frames;
        ASSERT_TRUE(eventually([&] { return device->takeOutputLevel().frames >= until; })) << "mixer stalled";
    }

    // The loudest sample mixed over the next `frames`. Stopping and starting take the mixer's lock,
    // so nothing mixed before them is counted.
    int peakFromNow(std::uint64_t frames) {
        // This first call also discards the peak gathered so far; each later one reports only what
        // was mixed since the call before it, which is why the lambda keeps a running maximum.
        const std::uint64_t until = device->takeOutputLevel().frames + frames;
        int peak = 0;
        const bool done = eventually([&] {
            const auto level = device->takeOutputLevel();
            peak = std::max(peak, level.peak);
            return level.frames >= until;
        });
        // A stall gives -1, which fails both the "greater than 0" and the "equal to 0" checks, so
        // a dead mixer can't pass for silence.
        return done ? peak : -1;
    }

    // The same after a change SDL_mixer picks up on its own time (volume, mute): a few buffers later.
    int settledPeak(std::uint64_t frames) {
        peakFromNow(4096);
        return peakFromNow(frames);
    }

    std::unique_ptr<MixerAudioDevice> device;
    const AudioClip& click = ClipLibrary::get("click");
    const AudioClip& hum = ClipLibrary::get("engine");
};

TEST_F(MixerAudioDeviceTest, OneShotIsHeardAndEnds) {
    EXPECT_STREQ(device->driverName(), "dummy");
    // Long enough that it cannot have ended before we look.
    const AudioClip& thud = ClipLibrary::get("thud2");
    // Clears any earlier peak. Nothing takes the level again until the voice has ended, so the
    // final reading covers the whole sound.
    device->takeOutputLevel();
    const int v = device->play(thud, 1, false);
    ASSERT_NE(v, AudioDevice::kNoVoice) << device->lastError();
    EXPECT_TRUE(device->isPlaying(v));
    ASSERT_TRUE(eventually([&] { return !device->isPlaying(v); }));
    EXPECT_NEAR(device->takeOutputLevel().peak, thud.peak(), thud.peak() * 0.05);
}

TEST_F(MixerAudioDeviceTest, LoopPlaysUntilStopped) {
    const int v = device->play(click, 1, true);
    ASSERT_NE(v, AudioDevice::kNoVoice) << device->lastError();
    // Ten times the clip's length is far past the point where a one-shot would have ended.
    waitFrames(click.frameCount() * 10);
    EXPECT_TRUE(device->isPlaying(v));
    EXPECT_GT(peakFromNow(4096), 0);
    device->stop(v);
    EXPECT_FALSE(device->isPlaying(v));
    EXPECT_EQ(peakFromNow(4096), 0);
}

TEST_F(MixerAudioDeviceTest, MuteSilencesEveryVoiceWithoutStoppingIt) {
    const int v = device->play(hum, 1, true);
    ASSERT_NE(v, AudioDevice::kNoVoice) << device->lastError();
    EXPECT_GT(peakFromNow(4096), 0);
    device->setMuted(true);
    // Started while muted, to show that muting covers new voices as well as those already
    // sounding.
    const int w = device->play(click, 1, true);
    EXPECT_TRUE(device->isMuted());
    EXPECT_EQ(settledPeak(4096), 0);
    EXPECT_TRUE(device->isPlaying(v));
    EXPECT_TRUE(device->isPlaying(w));
    device->setMuted(false);
    EXPECT_GT(settledPeak(4096), 0);
}

// The windows of 8192 frames must include the click's loudest sample, or the ratios mean nothing.
// A starting volume applies at once, so `peakFromNow` is enough for it; `setVolume` takes effect
// later and needs `settledPeak`. The voice must also survive volume 0, as it is heard again at
// 0.25.
TEST_F(MixerAudioDeviceTest, VolumeScalesTheVoice) {
    // Each voice starts at its own volume, even on a channel a louder voice used before.
    const int loud = device->play(click, 1, true);
    ASSERT_NE(loud, AudioDevice::kNoVoice) << device->lastError();
    const int full = peakFromNow(8192);
    device->stop(loud);
    const int v = device->play(click, 0.5f, true);
    const int half = peakFromNow(8192);
    device->setVolume(v, 0.0f);
    const int none = settledPeak(8192);
    device->setVolume(v, 0.25f);
    const int quarter = settledPeak(8192);
    EXPECT_NEAR(full, click.peak(), click.peak() * 0.05);
    EXPECT_NEAR(double(half) / full, 0.5, 0.05);
    EXPECT_EQ(none, 0);
    EXPECT_NEAR(double(quarter) / full, 0.25, 0.05);
}

TEST_F(MixerAudioDeviceTest, PitchChangesKeepTheLoopGoingUnderTheSameVoice) {
    const int v = device->play(hum, 0.8f, true);
    ASSERT_NE(v, AudioDevice::kNoVoice) << device->lastError();
    // Covers moves up and down, plus a change from 0.8 to 0.8001 that is almost nothing. After
    // each one the old voice id must still be valid and sound must still be coming out.
    for (float pitch : {1.2f, 1.6f, 0.8f, 0.8001f, 1.0f}) {
        device->setPitch(v, pitch);
        EXPECT_TRUE(device->isPlaying(v)) << "pitch " << pitch;
        EXPECT_GT(peakFromNow(2048), 0) << "pitch " << pitch;
    }
    EXPECT_EQ(device->lastError(), "");
    // Stopping during the crossfade silences the copy still fading out as well.
    device->setPitch(v, 1.5f);
    device->stop(v);
    EXPECT_EQ(peakFromNow(4096), 0);
    // A one-shot keeps sounding through a pitch change.
    const int shot = device->play(ClipLibrary::get("horn"), 1, false, 1.5f);
    device->setPitch(shot, 0.5f);
    EXPECT_TRUE(device->isPlaying(shot));
}

// All 40 voices must be live together, so none may be cut off to make room for another. At volume
// 0.02 they add up to at most 0.8 of the click's peak. The set would merge repeated ids, so a size
// of 40 proves them distinct.
TEST_F(MixerAudioDeviceTest, AddsChannelsForManyVoices) {
    std::set<int> voices;
    for (int i = 0; i < 40; ++i) {
        const int v = device->play(click, 0.02f, true);
        ASSERT_NE(v, AudioDevice::kNoVoice) << device->lastError();
        voices.insert(v);
    }
    EXPECT_EQ(voices.size(), 40u);
    EXPECT_GE(device->channelCount(), 40);
    for (int v : voices) EXPECT_TRUE(device->isPlaying(v));
    for (int v : voices) device->stop(v);
    for (int v : voices) EXPECT_FALSE(device->isPlaying(v));
}

// Opening a second device while the fixture's is open must throw. Calls with an id this device
// never issued do nothing, and the last line checks that the first device still plays after all of
// this.
TEST_F(MixerAudioDeviceTest, OnlyOneOpensAtATimeAndOldIdsMeanNothing) {
    EXPECT_THROW(MixerAudioDevice second, std::runtime_error);
    EXPECT_FALSE(device->isPlaying(AudioDevice::kNoVoice));
    device->stop(987654321);
    device->setVolume(987654321, 1);
    device->setPitch(987654321, 2);
    EXPECT_TRUE(device->isPlaying(device->play(click, 1, true))) << "the failed open disturbed the first";
}
