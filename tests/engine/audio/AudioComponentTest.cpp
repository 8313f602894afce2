// AudioSource and AudioListener on the null device, and the SDL_mixer device opened through
// AudioSystem::openDevice on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/World.h"

using namespace skipper;
using skipper::test::World;

namespace {

// Puts a fresh null device in for one test and the old one back afterwards.
class NullDeviceSwap {
public:
    NullDeviceSwap() {
        auto fresh = std::make_unique<NullAudioDevice>();
        // Taken before the move: ownership goes to AudioDevice, and this plain pointer is how the
        // test still reaches the device's record.
        device = fresh.get();
        previous_ = AudioDevice::setCurrent(std::move(fresh));
    }
    // The device that comes back from this call is the null one. Its unique_ptr is dropped at
    // once, so `device` must not be used after this.
    ~NullDeviceSwap() { AudioDevice::setCurrent(std::move(previous_)); }
    NullAudioDevice* device;

private:
    std::unique_ptr<AudioDevice> previous_;
};

// Sets an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before setenv, because the pointer from getenv may no longer be
        // good once the variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    // A variable that was not set is removed again and not set to an empty string, which programs
    // can tell apart.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Runs sources and listeners against a null device that records each play and stop, so the tests
// compare that record instead of listening. Time moves only when a test steps the world.
class AudioComponentTest : public ::testing::Test {
protected:
    // The swap outlives the world, so sources still stop on this device when the world goes.
    NullDeviceSwap swap;
    World world;
    // Bound from swap, so it has to be declared after it: members are set up in the order they are
    // declared.
    NullAudioDevice& device = *swap.device;

    // The default name "Ferry" appears in the log lines that several tests look for.
    Handle<AudioSource> source(const std::string& clip, const std::string& object = "Ferry") {
        auto s = SceneObject::create(object)->addComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
    // Gives kNoVoice when nothing has been played, so it can be called before the first play.
    int lastVoice() const { return device.plays().empty() ? AudioDevice::kNoVoice : device.plays().back().voice; }
    bool muted() const { return device.isMuted(); }
};

// --- AudioSource -------------------------------------------------------------------------------

TEST_F(AudioComponentTest, PlayRestartsFromTheStartAndStopEnds) {
    auto hum = source("engine");
    hum->volume = 0.4f;
    hum->pitch = 1.5f;
    hum->loop = true;
    EXPECT_FALSE(hum->isPlaying());

    hum->play();
    ASSERT_EQ(device.plays().size(), 1u);
    // A copy, so it stays good when the second play adds to the record.
    const auto first = device.plays()[0];
    EXPECT_EQ(first.clip, "engine");
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_FLOAT_EQ(first.pitch, 1.5f);
    EXPECT_TRUE(first.loop);
    EXPECT_TRUE(hum->isPlaying());

    hum->play();
    ASSERT_EQ(device.plays().size(), 2u) << "a restart starts the clip again";
    // Each play gets a voice of its own, so a restart has to stop the old voice or both would
    // sound.
    EXPECT_FALSE(device.isPlaying(first.voice)) << "the first sound goes on under the restart";
    EXPECT_TRUE(device.isPlaying(lastVoice()));

    hum->stop();
    EXPECT_FALSE(hum->isPlaying());
    EXPECT_FALSE(device.isPlaying(lastVoice()));
    hum->stop();  // nothing left to stop
    // One stop from the restart and one from the first stop(); the second stop() adds none.
    EXPECT_EQ(device.stops().size(), 2u);
}

TEST_F(AudioComponentTest, OneShotEndsWithTheFramesLoopDoesNot) {
    auto click = source("click");
    auto hum = source("engine");
    hum->loop = true;
    click->play();
    hum->play();
    EXPECT_TRUE(click->isPlaying());
    // Steps just past the clip's length, with 0.05 seconds over so that rounding to frames cannot
    // leave it a moment short.
    world.stepSeconds(float(ClipLibrary::get("click").durationSeconds()) + 0.05f);
    EXPECT_FALSE(click->isPlaying());
    world.stepSeconds(5.0f);
    EXPECT_TRUE(hum->isPlaying());
}

TEST_F(AudioComponentTest, PlayOnAwakePlaysAtStartOnly) {
    for (bool onAwake : {false, true}) {
        // Both cases share one device, so the record is emptied before each count.
        device.clearRecord();
        // The flag is set between beginBatch() and endBatch(), so it is in place before the
        // source's first frame, where the play is expected.
        Engine::beginBatch();
        auto horn = source("horn", onAwake ? "Awake" : "Quiet");
        horn->playOnAwake = onAwake;
        Engine::endBatch();
        EXPECT_TRUE(device.plays().empty()) << "before the first frame";
        world.step();
        ASSERT_EQ(device.plays().size(), onAwake ? 1u : 0u) << "playOnAwake " << onAwake;
        EXPECT_EQ(horn->isPlaying(), onAwake);
        world.step(3);
        EXPECT_EQ(device.plays().size(), onAwake ? 1u : 0u) << "played once";
    }
}

TEST_F(AudioComponentTest, BadSettingsAreLoggedNamingTheSourceAndPlayNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::string clip;
        float volume, pitch;
        std::vector<const char*> mentions;
    };
    // Each case has one bad setting, and `mentions` lists the texts the log must then hold. The
    // unknown clip must also bring up names of clips that do exist.
    const Case cases[] = {
        {"unknown clip", "ShipPunch1", 1, 1, {"\"ShipPunch1\"", "thud1, thud2"}},
        {"no clip", "", 1, 1, {"no clip named \"\""}},
        {"NaN volume", "horn", nan, 1, {"\"horn\"", "volume"}},
        {"zero pitch", "horn", 1, 0, {"\"horn\"", "pitch"}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of exactly one error belongs to this source
        // alone.
        world.clearLog();
        auto s = source(c.clip, std::string("Speaker ") + c.what);
        s->volume = c.volume;
        s->pitch = c.pitch;
        s->play();
        EXPECT_TRUE(device.plays().empty()) << c.what;
        EXPECT_FALSE(s->isPlaying()) << c.what;
        EXPECT_EQ(world.countLevel(LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(world.logged(std::string("AudioSource on 'Speaker ") + c.what + "'")) << c.what;
        for (const char* m : c.mentions) EXPECT_TRUE(world.logged(m)) << c.what << ": " << m;
    }
}

TEST_F(AudioComponentTest, VolumeAndPitchFollowLiveAndRejectNonsense) {
    auto hum = source("engine");
    hum->loop = true;
    hum->play();
    const int voice = lastVoice();
    hum->setPitch(1.8f);
    hum->setVolume(0.25f);
    EXPECT_FLOAT_EQ(device.pitchOf(voice), 1.8f);
    EXPECT_FLOAT_EQ(device.volumeOf(voice), 0.25f);

    // Three bad values give three errors, and each leaves both the sounding voice and the source's
    // own field at the last good value: 1.8 for pitch and 0.25 for volume.
    hum->setPitch(-1.0f);
    hum->setPitch(std::numeric_limits<float>::infinity());
    hum->setVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(world.countLevel(LogLevel::Error), 3);
    EXPECT_TRUE(world.logged("AudioSource on 'Ferry': pitch must be finite and > 0"));
    EXPECT_FLOAT_EQ(device.pitchOf(voice), 1.8f);
    EXPECT_FLOAT_EQ(hum->pitch, 1.8f);
    EXPECT_FLOAT_EQ(device.volumeOf(voice), 0.25f);
    EXPECT_FLOAT_EQ(hum->volume, 0.25f);

    // Set while silent, the next play uses them.
    hum->stop();
    // There is no voice to change now, so the value waits in the field. The volume of 0.25 set
    // earlier is still there as well.
    hum->setPitch(0.7f);
    hum->play();
    EXPECT_FLOAT_EQ(device.plays().back().pitch, 0.7f);
    EXPECT_FLOAT_EQ(device.plays().back().volume, 0.25f);
}

TEST_F(AudioComponentTest, SourceThatIsSwitchedOffOrGoesStopsItsVoice) {
    struct Case {
        const char* what;
        std::function<void(Handle<AudioSource>)> switchOff;
    };
    const Case cases[] = {
        {"disabled", [](Handle<AudioSource> s) { s->setEnabled(false); }},
        {"object deactivated", [](Handle<AudioSource> s) { s->object()->setActive(false); }},
        {"parent deactivated", [](Handle<AudioSource> s) { s->object()->parent()->setActive(false); }},
        {"component destroyed", [](Handle<AudioSource> s) { s->destroy(); }},
        {"object destroyed", [](Handle<AudioSource> s) { SceneObject::destroy(s->object()); }},
        {"parent destroyed", [](Handle<AudioSource> s) { SceneObject::destroy(s->object()->parent()); }},
    };
    // Each case builds its own parent and source, since some of them destroy these.
    for (const Case& c : cases) {
        auto parent = SceneObject::create("Ship");
        auto s = SceneObject::create("Horn", parent)->addComponent<AudioSource>();
        s->clip = "engine";
        s->loop = true;
        s->play();
        const int voice = lastVoice();
        c.switchOff(s);
        // Checked after a frame, so cases that destroy something are judged once the destruction
        // has been carried out.
        world.step();
        EXPECT_FALSE(device.isPlaying(voice)) << c.what;
        // The newest stop must name this voice; a stop left from an earlier case would not match.
        EXPECT_TRUE(!device.stops().empty() && device.stops().back().voice == voice) << c.what;
        // In the last case the parent is already gone, so this call also has to accept a handle to
        // a destroyed object.
        SceneObject::destroy(parent);
        world.step();
    }
}

TEST_F(AudioComponentTest, DisabledSourceRefusesToPlay) {
    auto s = source("horn");
    s->setEnabled(false);
    s->play();
    EXPECT_TRUE(device.plays().empty());
    EXPECT_TRUE(world.logged("AudioSource on 'Ferry': cannot play \"horn\" while the source is disabled"));
    s->setEnabled(true);
    s->play();
    // One play and not two: the refused one is not kept back to sound when the source is enabled
    // again.
    EXPECT_EQ(device.plays().size(), 1u);
}

TEST_F(AudioComponentTest, RegisteredWithFieldsAndBindableOperations) {
    const TypeInfo* type = TypeRegistry::find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* f : {"clip", "volume", "pitch", "loop", "playOnAwake"})
        EXPECT_NE(type->findField(f), nullptr) << f;
    ASSERT_NE(type->findOperation("play"), nullptr);
    ASSERT_NE(type->findOperation("stop"), nullptr);
    ASSERT_NE(TypeRegistry::find("AudioListener"), nullptr);

    // As a bound UI event calls it, on a component made by the factory as a scene file would.
    auto obj = SceneObject::create("Button");
    // Adding by TypeInfo gives a pointer to the base type. The cast holds because this TypeInfo
    // was looked up as "AudioSource".
    auto* s = static_cast<AudioSource*>(obj->addComponent(*type));
    s->clip = "click";
    type->findOperation("play")->invoke(*s, {});
    EXPECT_TRUE(s->isPlaying());
    type->findOperation("stop")->invoke(*s, {});
    EXPECT_FALSE(s->isPlaying());
}

// --- AudioListener -----------------------------------------------------------------------------

TEST_F(AudioComponentTest, HeardWhileAnEnabledListenerIsActive) {
    EXPECT_EQ(AudioSystem::instance().listenerCount(), 0) << "a fresh world has none";
    world.step();
    EXPECT_TRUE(muted()) << "no listener";

    auto camera = SceneObject::create("Camera");
    auto ears = camera->addComponent<AudioListener>();
    // Checked without a step: adding, enabling or activating a listener changes the mute at once
    // and not at the next frame.
    EXPECT_FALSE(muted());
    ears->setEnabled(false);
    EXPECT_TRUE(muted());
    ears->setEnabled(true);
    EXPECT_FALSE(muted());
    camera->setActive(false);
    EXPECT_TRUE(muted());
    camera->setActive(true);
    EXPECT_FALSE(muted());

    // A listener on an inactive object does not count.
    auto off = SceneObject::create("Off");
    // Switched off before the listener is added, so the listener starts out on an inactive object.
    off->setActive(false);
    off->addComponent<AudioListener>();
    ears->destroy();
    world.step();
    EXPECT_TRUE(muted());
    EXPECT_EQ(AudioSystem::instance().listenerCount(), 0);
}

TEST_F(AudioComponentTest, TwoListenersMuteOnlyWhenBothAreGone) {
    auto a = SceneObject::create("CameraA")->addComponent<AudioListener>();
    auto b = SceneObject::create("CameraB")->addComponent<AudioListener>();
    EXPECT_EQ(AudioSystem::instance().listenerCount(), 2);
    a->setEnabled(false);
    EXPECT_FALSE(muted());
    SceneObject::destroy(b->object());
    // With a disabled and b's object destroyed, none is left to hear. Enabling a again is enough
    // to bring the sound back, and the count of 1 shows b is no longer in it.
    world.step();
    EXPECT_TRUE(muted());
    a->setEnabled(true);
    EXPECT_FALSE(muted());
    EXPECT_EQ(AudioSystem::instance().listenerCount(), 1);
}

TEST_F(AudioComponentTest, ListenersAreCountedAcrossSceneLoads) {
    SceneManager::registerScene("AudioComponentTest.Listening",
                                [] { SceneObject::create("Camera")->addComponent<AudioListener>(); });
    SceneManager::registerScene("AudioComponentTest.Deaf", [] { SceneObject::create("Nothing"); });

    world.load("AudioComponentTest.Listening");
    EXPECT_FALSE(muted());
    // The load takes the first scene's camera away, and its listener must leave the count with it.
    world.load("AudioComponentTest.Deaf");
    EXPECT_TRUE(muted());

    auto survivor = SceneObject::create("Survivor");
    survivor->addComponent<AudioListener>();
    survivor->markSurvivesSceneLoads();
    // Two listeners exist while this scene is loaded, the survivor's and the camera's. The next
    // load removes only the camera's, which leaves the count at 1.
    world.load("AudioComponentTest.Listening");
    world.load("AudioComponentTest.Deaf");
    EXPECT_FALSE(muted()) << "the survivor still listens";
    EXPECT_EQ(AudioSystem::instance().listenerCount(), 1);

    // A device installed later is brought in line on the next frame.
    auto previous = AudioDevice::setCurrent(std::make_unique<NullAudioDevice>());
    // Muted by hand so that the device disagrees with the one listener present; the step has to
    // put it right.
    AudioDevice::current().setMuted(true);
    world.step();
    EXPECT_FALSE(AudioDevice::current().isMuted());
    // The fixture's own device is held by `previous` meanwhile. It must go back, or it would be
    // destroyed here while the fixture still refers to it.
    AudioDevice::setCurrent(std::move(previous));
}

// --- the real device -----------------------------------------------------------------------------

class OpenDeviceTest : public ::testing::Test {
protected:
    // openDevice() installs a device for the whole process, so it is taken out again before the
    // next test.
    void TearDown() override { AudioDevice::setCurrent(nullptr); }
    World world;
};

TEST_F(OpenDeviceTest, KeepsTheSilentDeviceWithAWarningWhenNoOutputOpens) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioDevice* before = &AudioDevice::current();
    // The driver name is read only when SDL starts its audio, so an earlier test that left it
    // running would make this one succeed, and there would be nothing to check.
    if (AudioSystem::openDevice()) GTEST_SKIP() << "SDL audio was already running, so the driver name was not read";
    // The same address: a failed open leaves the device that was there and does not put a new
    // silent one in its place.
    EXPECT_EQ(&AudioDevice::current(), before);
    EXPECT_STREQ(AudioDevice::current().backendName(), "null");
    EXPECT_EQ(world.countLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(world.logged("no-such-driver")) << "the reason";
    EXPECT_TRUE(world.logged("null device"));
}

TEST_F(OpenDeviceTest, PlaysThroughSdlMixerOnTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    if (!AudioSystem::openDevice())
        GTEST_SKIP() << "no dummy audio output: " << (world.log().empty() ? "" : world.log().back().text);
    EXPECT_STREQ(AudioDevice::current().backendName(), "sdl_mixer");
    AudioDevice* mixer = &AudioDevice::current();
    // A second call reports success and keeps the device, so calling it again does not cut off
    // sounds that are playing.
    EXPECT_TRUE(AudioSystem::openDevice()) << "already open";
    EXPECT_EQ(&AudioDevice::current(), mixer);
    // No frame has run yet, so opening the device must itself apply the mute for zero listeners.
    EXPECT_TRUE(mixer->isMuted()) << "no listener yet";

    auto ship = SceneObject::create("Ferry");
    ship->addComponent<AudioListener>();
    EXPECT_FALSE(mixer->isMuted());
    auto hum = ship->addComponent<AudioSource>();
    hum->clip = "engine";
    hum->loop = true;
    hum->play();
    EXPECT_TRUE(hum->isPlaying()) << mixer->lastError();
    hum->setPitch(1.6f);
    world.step(5);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_EQ(world.countLevel(LogLevel::Error), 0);
    // The ship carries both the source and the only listener, so switching it off ends the sound
    // and mutes the device together, without a step in between.
    ship->setActive(false);
    EXPECT_FALSE(hum->isPlaying());
    EXPECT_TRUE(mixer->isMuted());
}

}  // namespace
