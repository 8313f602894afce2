// The older state-machine pair in its own scenes "menu" and "game": states, the stars record, the
// level locks and the request to open the level list.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/statemachine/GameManager.h"
#include "game/levelflow/statemachine/MenuManager.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"
#include "support/MenuWorld.h"

using skipper::PreferenceStore;
using skipper::Scene;
using skipper::Time;
namespace K = ProgressKeys;

namespace {

// Drives the old game and menu managers inside the test process and checks what they leave in the
// preference store, the log, the time scale and the UI objects. game() and menu() load a scene,
// step one frame so that its components start, and return the manager found there. Preferences the
// manager should see at its start must therefore be written before the helper is called. The store
// outlives scene loads, which lets a record pass from one manager to the next but also means that
// looping tests wipe it between cases.
class StateMachine : public ::testing::Test {
protected:
    // Every call loads the scene anew, so a case gets a fresh manager that has not seen the state
    // changes of the case before it.
    skipper::Handle<GameManager> game() {
        world.load(SceneNames::kSceneGameOld);
        world.step();
        return Scene::findObjectOfType<GameManager>();
    }
    skipper::Handle<MenuManager> menu() {
        world.load(SceneNames::kSceneMenuOld);
        world.step();
        return Scene::findObjectOfType<MenuManager>();
    }
    skipper::test::World world;
};

// The old scene names differ from the new ones only in the case of their first letter. The
// separate "older" folder keeps the files apart even on a file system that ignores case.
TEST_F(StateMachine, TheTwoSceneFilesCannotCollideWithMenuAndGame) {
    for (const char* name : {SceneNames::kSceneMenuOld, SceneNames::kSceneGameOld}) {
        auto file = skipper::SceneFile::locate(name);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->parent_path().filename(), "older") << name;
        EXPECT_EQ(file->filename(), std::string(name) + ".json");
    }
    EXPECT_EQ(skipper::SceneFile::locate(SceneNames::kSceneMenu)->filename(), "Menu.json");
    EXPECT_EQ(skipper::SceneFile::locate(SceneNames::kSceneGame)->filename(), "Game.json");
    EXPECT_TRUE(menu());
    EXPECT_EQ(skipper::SceneManager::activeSceneName(), "menu");
}

TEST_F(StateMachine, StatesByExactNameAndOnlyPlayAndPauseTouchTheTimeScale) {
    // Only the state after the second name is judged. Pause sets the scale to 0 and Win or Lose
    // leaves it there, while Play brings it back to 1. Names match by exact case: "play" is not
    // found, so the state stays Pause and the warning appears.
    const struct {
        std::vector<const char*> names;
        GameManager::GameState state;
        float timeScale;
        bool warned;
    } cases[] = {
        {{"Pause", "Win"}, GameManager::GameState::Win, 0, false},
        {{"Pause", "Lose"}, GameManager::GameState::Lose, 0, false},
        {{"Pause", "Play"}, GameManager::GameState::Play, 1, false},
        {{"Pause", "play"}, GameManager::GameState::Pause, 0, true},
        {{"Lose", ""}, GameManager::GameState::Lose, 1, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.names[0]) + " then \"" + c.names[1] + "\"");
        auto g = game();
        EXPECT_EQ(g->gameState, GameManager::GameState::Play);
        // Loading the scene may log too, so the log is emptied to leave just the messages of the
        // two changes.
        world.clearLog();
        for (const char* n : c.names) g->ChangeState(n);
        EXPECT_EQ(g->gameState, c.state);
        EXPECT_EQ(Time::timeScale(), c.timeScale);
        EXPECT_EQ(world.logged("STATE NOT FOUND!"), c.warned);
        // The switch message is expected for a rejected name as well, next to the warning.
        EXPECT_TRUE(world.logged("Switch game state to " + std::string(c.names[1])));
        // The time scale is global and not part of the scene, so a case that ends at 0 would
        // otherwise leak into the next one.
        Time::setTimeScale(1);
    }
}

TEST_F(StateMachine, AWinKeepsTheBestStarsAndRaisesTheLevelEnded) {
    // A result is capped to 0 to 3 and saved only if it beats the record. With 1 stored, 5 stars
    // are saved as 3; with 2 stored, 0 stars change nothing and log nothing. Without a key even 0
    // is saved, so -4 ends up as a stored 0.
    const struct {
        int stored;  // -1: no key
        int star, saved;
        bool logged;
    } cases[] = {{-1, 0, 0, true}, {2, 0, 2, false}, {1, 5, 3, true}, {3, 3, 3, false}, {-1, -4, 0, true}};
    for (auto c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", star " + std::to_string(c.star));
        PreferenceStore::deleteAll();
        PreferenceStore::setInt(K::kRecordLevelCurrent, 4);
        PreferenceStore::setInt(K::kRecordLevelEnded, 2);
        // Leaving the key out differs from storing 0: it is the case in which a result of 0 still
        // counts as new.
        if (c.stored >= 0) PreferenceStore::setInt(K::bestStars(4), c.stored);
        auto g = game();
        g->playerInfo.Star = c.star;
        world.clearLog();
        g->Win();
        EXPECT_EQ(PreferenceStore::getInt(K::bestStars(4)), c.saved);
        EXPECT_EQ(world.logged("saved stars: \n" + std::to_string(c.saved)), c.logged);
        // This message carries the raw star value, before the cap, so 5 and -4 show up as they
        // are.
        EXPECT_TRUE(world.logged("Win " + std::to_string(c.star) + " stars"));
        // The win raises the last ended level from 2 to the current level 4 in memory only.
        EXPECT_EQ(g->playerInfo.LevelEnded, 4);
        EXPECT_EQ(PreferenceStore::getInt(K::kRecordLevelEnded), 2);  // not saved until the level is left
        EXPECT_TRUE(skipper::test::activeObject("ScreenWin"));
        EXPECT_FALSE(skipper::test::activeObject("ScreenGame"));
        // The picture follows this win and not the record: with 2 stored and 0 earned it is the
        // one at index 0.
        const int shown = std::clamp(c.star, 0, 3);
        EXPECT_EQ(skipper::test::anyObject("ScreenWin")->findChild("Image")->getComponent<skipper::UiImage>()->picture,
                  g->star.at(size_t(shown)));
    }
}

TEST_F(StateMachine, TheMenuLocksLevelsAboveOnePastTheLastWonAndBeyondItsCount) {
    // With level 2 as the last one won, levels 1 to 3 are open and 4 and 5 are locked.
    PreferenceStore::setInt(K::kRecordLevelEnded, 2);
    PreferenceStore::setInt(K::bestStars(1), 3);
    PreferenceStore::setInt(K::bestStars(2), 7);  // out of range: the scene's picture stays
    auto m = menu();
    ASSERT_EQ(m->playerInfo.LevelMax, 5);
    const std::string sceneStar = "star_off";
    // An open level without a record shows picture 0, a locked one picture 4 with its label hidden
    // and the blocked button. Level 2 has the stored value 7, which picks no picture, so its image
    // keeps the name it has in the scene.
    const struct {
        int level;
        std::string star;
        bool labelShown;
        std::string button;
    } expected[] = {{1, m->star.at(3).name, true, "button_blue"},
                    {2, sceneStar, true, "button_blue"},
                    {3, m->star.at(0).name, true, "button_blue"},
                    {4, m->star.at(4).name, false, m->blocked.name},
                    {5, m->star.at(4).name, false, m->blocked.name}};
    for (auto& e : expected) {
        SCOPED_TRACE("level " + std::to_string(e.level));
        // Buttons are indexed from 0, levels from 1.
        auto button = m->lvlButton.at(size_t(e.level - 1));
        EXPECT_EQ(button->findChild("Image")->getComponent<skipper::UiImage>()->picture.name, e.star);
        EXPECT_EQ(button->findChild("Text")->getComponent<skipper::Text>()->enabled(), e.labelShown);
        EXPECT_EQ(button->getComponent<skipper::UiImage>()->picture.name, e.button);
    }

    // Asking for a locked level does nothing: the scene stays and no current level is written.
    m->LoadLevel(4);
    world.step();
    EXPECT_EQ(skipper::SceneManager::activeSceneName(), "menu");
    EXPECT_FALSE(PreferenceStore::hasKey(K::kRecordLevelCurrent));

    world.clearLog();
    m->LoadLevel(3);
    EXPECT_TRUE(m->textLoading->getComponent<skipper::Text>()->enabled());
    EXPECT_TRUE(world.logged("Level 3 loaded"));
    // The level is in the store before the scene changes, because the new scene's manager takes it
    // from there.
    EXPECT_EQ(PreferenceStore::getInt(K::kRecordLevelCurrent), 3);
    EXPECT_EQ(PreferenceStore::getInt(K::kRecordLevelEnded), 2);
    // The load is only requested by LoadLevel and happens in the next step.
    world.step();
    EXPECT_EQ(skipper::SceneManager::activeSceneName(), "game");
    EXPECT_EQ(Scene::findObjectOfType<GameManager>()->playerInfo.LevelCurrent, 3);
}

TEST_F(StateMachine, BackToTheLevelListOpensItOnceAndTheRecordTravelsThroughTheStore) {
    auto panelX = [](skipper::Handle<skipper::RectTransform> panel) { return panel->anchoredPosition.x; };
    // A param of -1 marks the operation that must not write the parameter key; the other values
    // are what the menu finds under it.
    const struct {
        const char* operation;
        int param;
        bool levelList;
    } cases[] = {{"LoadMenulLevel", 1, true}, {"LoadMenu", 0, false}, {"LevelRestart", -1, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.operation);
        PreferenceStore::deleteAll();
        auto g = game();
        // Set in memory only, so finding these values in the store later proves that the operation
        // itself saved them.
        g->playerInfo.LevelCurrent = 2;
        g->playerInfo.LevelEnded = 1;
        g->playerInfo.Score = 40;
        // Stands for leaving from a paused game; the operation has to set the scale back to 1
        // before the next scene runs.
        Time::setTimeScale(0);
        skipper::SceneEvent e;
        // The operation is called by component and method name, so this also checks that the names
        // are registered.
        e.addCall(g->object(), "GameManager", c.operation);
        e.invoke();
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(PreferenceStore::getInt(K::kRecordLevelCurrent), 2);
        EXPECT_EQ(PreferenceStore::getInt(K::kRecordLevelEnded), 1);
        EXPECT_EQ(PreferenceStore::getInt(K::kRecordScore), 40);
        if (c.param < 0) {
            EXPECT_FALSE(PreferenceStore::hasKey(K::kParamLevel));
            EXPECT_EQ(skipper::SceneManager::pendingLoad(), "game");
            continue;
        }
        EXPECT_EQ(PreferenceStore::getInt(K::kParamLevel), c.param);
        EXPECT_EQ(skipper::SceneManager::pendingLoad(), "menu");
        world.step();
        auto m = Scene::findObjectOfType<MenuManager>();
        // Panels are shown by position: the open one is at x 0, the other is parked at 10000.
        EXPECT_EQ(panelX(m->LevelMenu), c.levelList ? 0 : 10000);
        EXPECT_EQ(panelX(m->MainMenu), c.levelList ? 10000 : 0);
        // The menu resets the request as it reads it, so it works for one start only.
        EXPECT_EQ(PreferenceStore::getInt(K::kParamLevel), 0);
        EXPECT_EQ(m->playerInfo.LevelCurrent, 2);
        EXPECT_EQ(m->playerInfo.Score, 40);
        // The next menu start opens the main panel again.
        m = menu();
        EXPECT_EQ(panelX(m->LevelMenu), 10000);
        EXPECT_EQ(panelX(m->MainMenu), 0);
    }
}

}  // namespace
