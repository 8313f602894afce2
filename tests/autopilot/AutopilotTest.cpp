// The autopilot plays the game from the loading screen through the menu, level after level, on a
// fresh progress file, acting only through the player's inputs; the store must show every win.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "autopilot/Autopilot.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/levelflow/ProgressKeys.h"
#include "game/levelflow/SceneNames.h"
#include "support/MenuWorld.h"
#include "support/World.h"

using autopilot::Autopilot;
using skipper::PreferenceStore;

namespace {
// Plays from the loading screen until `last` is won or the game time runs out; true if won.
bool playFromLoading(skipper::test::World& world, Autopilot& pilot, float gameSeconds) {
    // The menu with its main buttons and level list (the shipped parts of "Menu").
    skipper::SceneManager::registerScene(
        SceneNames::kSceneMenu, skipper::SceneFile::prepareText(skipper::test::menuDocument().dump(),
                                                                (skipper::test::kScenesDir / "Menu.json").string()));
    world.load(SceneNames::kSceneLoading);
    const int frames = int(gameSeconds * 60);
    for (int f = 0; f < frames && !pilot.finished(); ++f) {
        pilot.think();
        world.step();
    }
    return pilot.finished();
}
}  // namespace

TEST(Autopilot, WinsFirstLevelThroughTheMenu) {
    skipper::test::World world(7);
    Autopilot pilot(world.input(), 1);
    const auto t0 = std::chrono::steady_clock::now();
    const bool won = playFromLoading(world, pilot, 600);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (const auto& o : pilot.outcomes()) std::printf("%s\n", Autopilot::describe(o).c_str());
    std::printf("wall %.1f s\n", wall);
    for (const auto& l : world.log())
        if (l.text.rfind("Autopilot", 0) == 0 || l.level == skipper::LogLevel::Error) std::printf("%s\n", l.text.c_str());
    ASSERT_TRUE(won);
    EXPECT_GE(PreferenceStore::getInt(ProgressKeys::levelStars(1)), 1);
}
