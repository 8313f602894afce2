// Runtime::run in this process: the game's start-up runs once the store is open and before the
// first scene, and a start-up that fails ends the run with status 1 before anything is shown.
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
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

// A scene that fails while it is built (no memory left partway) leaves nothing of itself: at start
// the run ends with status 2; later, the scene that was there plays on.
TEST(Runtime, ASceneThatFailsWhileItIsBuiltLeavesTheSceneThatWasThere) {
    test::ScratchDir dir;
    SceneManager::registerScene("testRuntimeBroken", [] {
        SceneObject::create("HalfBuilt");
        throw std::bad_alloc();
    });
    SceneManager::registerScene("testRuntimeWhole", [] { SceneObject::create("Whole"); });
    RuntimeOptions o;
    o.headless = true;
    o.frames = 1;
    o.prefsPath = dir.prefs();
    EXPECT_EQ(Runtime::run(o, "testRuntimeBroken"), 2);

    SceneManager::loadNow("testRuntimeWhole");
    try {
        SceneManager::loadNow("testRuntimeBroken");
        ADD_FAILURE() << "the broken scene loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("testRuntimeBroken: std::bad_alloc"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Scene::find("Whole"));
    EXPECT_FALSE(Scene::find("HalfBuilt"));
    EXPECT_EQ(SceneManager::activeSceneName(), "testRuntimeWhole");
    Engine::reset();
}

}  // namespace
}  // namespace skipper
