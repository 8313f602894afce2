// The autopilot plays the game from the loading screen through the menu, level after level, on a
// fresh progress file, acting only through the player's inputs; the store must show every win.
#include <gtest/gtest.h>

#include <cstdio>

#include "autopilot/Autopilot.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/piloting/ShipControl.h"
#include "game/vocabulary/LevelStage.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"
#include "support/MenuWorld.h"
#include "support/Tap.h"
#include "support/World.h"

using autopilot::Autopilot;
using skipper::PreferenceStore;

namespace {
constexpr int kLevels = LevelStage::kLevels;
constexpr float kGameSecondsPerLevel = 600;  // ample: a level takes the autopilot about four minutes

struct Seeded : ::testing::TestWithParam<uint32_t> {};

// Plays from the loading screen; after each frame checks what a finished level left in the store.
// `vessel` is the vessel the levels must be sailed in.
void playEveryLevel(uint32_t seed, void (*prepare)(skipper::test::World&) = nullptr, int vessel = 0) {
    skipper::test::World world(seed);
    if (prepare) prepare(world);
    Autopilot pilot(world.input(), kLevels);
    world.load(SceneNames::kSceneLoading);
    size_t checked = 0;
    int money = 0;
    const int frames = int(kGameSecondsPerLevel * kLevels * 60);
    for (int f = 0; f < frames && !pilot.finished(); ++f) {
        pilot.think();
        world.step();
        if (pilot.outcomes().size() == checked) continue;
        const autopilot::LevelOutcome& o = pilot.outcomes().back();
        std::printf("seed %u: %s\n", seed, Autopilot::describe(o).c_str());
        ++checked;
        const int level = int(checked);
        ASSERT_EQ(o.level, level) << "levels are played in order, each won once";
        EXPECT_EQ(o.ferryCrashes, 0) << "the hazards were steered round, level " << level;
        EXPECT_EQ(skipper::Scene::find(SceneNames::kFerry)->getComponent<ShipControl>()->vessel(), vessel);
        EXPECT_EQ(PreferenceStore::getInt(ProgressKeys::kLevelCurrent), level);
        const int stars = PreferenceStore::getInt(ProgressKeys::levelStars(level));
        EXPECT_EQ(stars, o.stars) << "the stars stored are the stars shown, level " << level;
        EXPECT_GE(stars, 1);
        EXPECT_LE(stars, 3);
        const int nowMoney = PreferenceStore::getInt(ProgressKeys::kMoney);
        EXPECT_GT(nowMoney, money) << "a win pays, level " << level;
        money = nowMoney;
        if (level < kLevels) {
            EXPECT_LE(PreferenceStore::getInt(ProgressKeys::levelStars(level + 1)), 0) << "no stars ahead of play";
        }
    }
    ASSERT_TRUE(pilot.finished()) << "stopped after " << pilot.outcomes().size() << " levels won";
    EXPECT_EQ(pilot.outcomes().size(), size_t(kLevels));
    EXPECT_EQ(world.countLevel(skipper::LogLevel::Error) + world.countLevel(skipper::LogLevel::Exception), 0);

    // Back to the menu from the last win, as a player would: every level's button is open.
    skipper::test::tap(world, "BtnWinMainMenu");
    world.step(2);
    ASSERT_EQ(skipper::SceneManager::activeSceneName(), SceneNames::kSceneMenu);
    for (int level = 1; level <= kLevels; ++level) {
        EXPECT_GE(PreferenceStore::getInt(ProgressKeys::levelStars(level)), 1) << "level " << level;
        auto button = skipper::test::anyObject(SceneNames::levelButton(level));
        ASSERT_TRUE(button) << "level " << level;
        EXPECT_FALSE(button->findChild("Lock")->activeSelf()) << "level " << level << " is open";
    }
}
}  // namespace

TEST(Autopilot, WinsEveryLevelInOrderThroughTheMenu) { playEveryLevel(7); }

// Two other seeds: the same run must not depend on one lucky draw.
TEST_P(Seeded, WinsEveryLevelWithOtherSeeds) { playEveryLevel(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Seeds, Seeded, ::testing::Values(1u, 2026u));

// The flagship with every upgrade at its top handles quicker in every figure; the autopilot still
// wins every level in it.
TEST(Autopilot, WinsEveryLevelInTheFullyUpgradedFlagship) {
    playEveryLevel(
        7,
        [](skipper::test::World&) {
            namespace K = ProgressKeys;
            PreferenceStore::setInt(K::kMoney, 0);  // the shop's first run is over
            PreferenceStore::setInt(K::vesselBought(0), 1);
            PreferenceStore::setInt(K::vesselBought(2), 1);
            PreferenceStore::setInt(K::kSelectedVessel, 2);
            for (int kind = 0; kind < 5; ++kind) {
                PreferenceStore::setInt(K::upgrade(2, kind), 4);
                PreferenceStore::setInt(K::upgradeMax(2, kind), 4);
            }
        },
        2);
}

// A gust sets the ferry sideways as it runs in to the quay: the autopilot sees it lie off the
// berth's axis, backs off, runs in again and docks.
TEST(Autopilot, BacksOffAndRunsInAgainWhenSetOffTheBerth) {
    skipper::test::World world(7);
    PreferenceStore::setInt(ProgressKeys::kLevelCurrent, 1);
    Autopilot pilot(world.input(), 1);
    world.load(SceneNames::kSceneGame);
    world.step();
    auto ferry = skipper::Scene::find(SceneNames::kFerry);
    auto body = ferry->getComponent<skipper::RigidBody>();
    bool gust = false, docked = false;
    skipper::Transform& berth = skipper::Scene::find(SceneNames::berth(1))->transform();
    for (int f = 0; f < 400 * 60 && !docked; ++f) {
        pilot.think();
        world.step();
        const float gap = glm::dot(ferry->transform().position() - berth.position(), berth.forward()) - 15;
        if (!gust && gap < 14 && glm::length(body->velocity()) > 0.3f) {
            gust = true;
            body->setVelocity(body->velocity() + berth.right() * 2.5f);
        }
        for (const auto& marker : skipper::Scene::findWithTag(SceneNames::kTagFerrysDots)) docked = bool(marker);
    }
    ASSERT_TRUE(gust) << "never ran in";
    EXPECT_TRUE(world.logged("Autopilot: approach missed")) << "the miss was seen";
    EXPECT_TRUE(docked) << "docked after running in again";
}

// On a small screen (a small browser window) the wheel sits near the left edge: the
// hand grips it where the whole turn fits on the screen, so full rudder either way stays in reach.
TEST(Autopilot, WinsLevelOneOnASmallScreen) {
    for (const auto& [w, h] : {std::pair{640, 360}, std::pair{480, 270}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        skipper::test::World world(7);
        skipper::Screen::set(w, h, 0);
        PreferenceStore::setInt(ProgressKeys::kLevelCurrent, 1);
        Autopilot pilot(world.input(), 1);
        world.load(SceneNames::kSceneGame);
        for (int f = 0; f < int(kGameSecondsPerLevel * 60) && !pilot.finished(); ++f) {
            pilot.think();
            world.step();
        }
        ASSERT_TRUE(pilot.finished()) << "level 1 not won in " << kGameSecondsPerLevel << " s";
        EXPECT_EQ(pilot.outcomes().back().ferryCrashes, 0);
        EXPECT_GE(PreferenceStore::getInt(ProgressKeys::levelStars(1)), 1);
    }
}
