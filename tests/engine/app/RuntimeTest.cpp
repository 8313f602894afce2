// Runtime::run in this process: the game's start-up runs once the store is open and before the
// first scene, and a start-up that fails ends the run with status 1 before anything is shown.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/RunSkipper.h"

namespace skipper {
namespace {

TEST(Runtime, TheGamesStartUpRunsWithTheStoreOpenBeforeTheFirstScene) {
    test::ScratchDir dir;
    std::vector<std::string> seen;
    SceneManager::registerScene("testRuntimeFirst", [&] { seen.push_back("scene"); });
    RuntimeOptions o;
    o.headless = true;
    o.frames = 1;
    o.prefsPath = dir.prefs();
    const auto writeAndNote = [&] {
        PreferenceStore::setInt("testStartUp", 7);
        seen.push_back("start-up");
    };
    EXPECT_EQ(Runtime::run(o, "testRuntimeFirst", writeAndNote), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"start-up", "scene"}));

    seen.clear();
    const auto failing = [&] {
        seen.push_back("start-up");
        throw std::runtime_error("testStartUp cannot be written");
    };
    EXPECT_EQ(Runtime::run(o, "testRuntimeFirst", failing), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"start-up"})) << "no scene after a failed start-up";

    PreferenceStore::open(dir.prefs());
    EXPECT_EQ(PreferenceStore::getInt("testStartUp"), 7) << "the first run's write was kept";
    PreferenceStore::close();
}

}  // namespace
}  // namespace skipper
