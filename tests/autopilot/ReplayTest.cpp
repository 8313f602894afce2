// A recorded autopilot level played back from its input script alone, with the same seed: the
// same stored result and the ferry where it was.
#include <gtest/gtest.h>

#include <string>

#include "autopilot/Autopilot.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/cargo/WinColl.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"
#include "support/World.h"

using skipper::PreferenceStore;

namespace {
// The recorder, the live run and the playback context share this frame length, so a frame of any
// other length has to be carried by the script itself.
constexpr float kDt = 1.0f / 60;

struct Result {
    int stars, money, level, scores;
    glm::vec3 ferry;
};

// Reads the open store and the active scene, so it must run while the world it describes is still
// alive and a scene with the ferry is loaded.
Result result() {
    return {PreferenceStore::getInt(ProgressKeys::levelStars(1)), PreferenceStore::getInt(ProgressKeys::kMoney),
            PreferenceStore::getInt(ProgressKeys::kLevelCurrent), PreferenceStore::getInt(ProgressKeys::kScores),
            skipper::Scene::find(SceneNames::kFerry)->transform().position()};
}
}  // namespace

TEST(Replay, RecordedLevelPlaysBackToTheSameResult) {
    std::string script;
    Result played{};
    {
        // A static flag outlives the world that changed it. It is cleared before each of the two
        // runs so that both start from the same state.
        WinColl::FrontFeryy = false;
        skipper::test::World world(11);
        autopilot::Autopilot pilot(world.input(), 1);
        skipper::InputRecorder recorder(kDt);
        world.load(SceneNames::kSceneLoading);
        for (int f = 0; f < 600 * 60 && !pilot.finished(); ++f) {
            // The order matters: the pilot sets its inputs, the step plays the frame with them,
            // and the recorder then takes down that frame's input state.
            pilot.think();
            world.step(1, kDt);
            recorder.frame(skipper::Input::state(), kDt);
        }
        ASSERT_TRUE(pilot.finished());
        // A frame of another length, as a window would measure it, must come back as it was.
        world.step(1, 0.05f);
        recorder.frame(skipper::Input::state(), 0.05f);
        played = result();
        script = recorder.text();
    }
    ASSERT_EQ(played.level, 1);
    ASSERT_GE(played.stars, 1);
    // The float nearest 0.05 is 0.0500000007 in nine significant digits, which are enough to read
    // the very same float back.
    EXPECT_NE(script.find("dt 0.0500000007"), std::string::npos);
    EXPECT_NE(script.find("touch move 41 "), std::string::npos) << "the wheel's finger is in the script";

    WinColl::FrontFeryy = false;
    skipper::test::World world(11);
    auto replay = skipper::InputScript::fromText(script, "recorded");
    skipper::InputScript::Context ctx{world.input(), kDt};
    world.load(SceneNames::kSceneLoading);
    int frames = 0;
    while (!replay.finished()) {
        replay.advance(ctx);
        // Advancing may reach the script's end without asking for another frame; stepping then
        // would add a frame the recording never had.
        if (replay.finished()) break;
        const float dt = ctx.nextDelta.value_or(kDt);
        // A recorded length holds for one frame only. Once cleared, the next frame falls back to
        // kDt unless the script sets another.
        ctx.nextDelta.reset();
        world.step(1, dt);
        ++frames;
    }
    const Result back = result();
    EXPECT_EQ(back.stars, played.stars);
    EXPECT_EQ(back.money, played.money);
    EXPECT_EQ(back.level, played.level);
    EXPECT_EQ(back.scores, played.scores);
    // Compared exactly, with no tolerance: the same seed, inputs and frame lengths must bring the
    // ferry to the same floats.
    EXPECT_EQ(back.ferry, played.ferry) << "ferry at " << back.ferry.x << ", " << back.ferry.z << " against "
                                        << played.ferry.x << ", " << played.ferry.z;
}
