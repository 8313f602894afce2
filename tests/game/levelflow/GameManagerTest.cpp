// The level controller in its scene: wins, losses, pause, restart, next level and the menu.
#include <gtest/gtest.h>

#include "LevelFlowFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "support/StoreFaults.h"

#include <climits>

using namespace levelflow_test;
using skipper::PreferenceStore;
using skipper::Time;
namespace K = ProgressKeys;

namespace {

// Each of the three places must show exactly one of its two pictures, filled from the left: for 2
// stars, StarOn1, StarOn2 and StarOff3 are active.
void expectStarsShown(int lit) {
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(active("StarOn" + n), i < lit) << "star " << n;
        EXPECT_EQ(active("StarOff" + n), i >= lit) << "star " << n;
    }
}

// The full log line, markup included, since the test compares for equality. The text says that the
// level with this number is loaded.
std::string nextLevelLine(int level) {
    return "<color=yellow><b>Уровень " + std::to_string(level) + " загружен</b></color>";
}

}  // namespace

TEST_F(LevelFlow, AWinScoresStarsByTheTableAndShowsThatManyLit) {
    // The scores sit on both sides of each threshold: 199 and 200, 299 and 300. A win with 0
    // points still earns one star.
    const struct { int score, stars; } cases[] = {{0, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}, {399, 3}};
    int scores = 0;
    for (auto c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        // A fresh scene for each case, but the store is kept, so the total of scores grows from
        // case to case: 0, 199, 399, 698 and so on.
        world.load(SceneNames::kSceneGame);
        PreferenceStore::setInt(K::kLevelCurrent, 4);
        winWithScore(c.score);
        scores += c.score;
        EXPECT_EQ(manager()->scoresOnCurrentLevel, c.score);
        EXPECT_EQ(PreferenceStore::getInt(K::kScores), scores);
        EXPECT_EQ(PreferenceStore::getInt("levelStars4"), c.stars);
        EXPECT_TRUE(active("PopupWin"));
        EXPECT_EQ(Time::timeScale(), 0);
        expectStarsShown(c.stars);
    }
    EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0);
}

TEST_F(LevelFlow, EveryWinPays350AndTheLatestWinsStarsStay) {
    PreferenceStore::setInt(K::kLevelCurrent, 4);
    PreferenceStore::setInt(K::kMoney, 1000);
    // The stars go 3, 1, 2, 1, so a worse win must overwrite a better one. Money ends at 1000 + 4
    // * 350 = 2400 whatever the score.
    const struct { int score, stars; } wins[] = {{350, 3}, {50, 1}, {250, 2}, {0, 1}};
    int money = 1000, scores = 0;
    for (auto w : wins) {
        SCOPED_TRACE("score " + std::to_string(w.score));
        winWithScore(w.score);
        money += 350;
        scores += w.score;
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), money);
        EXPECT_EQ(PreferenceStore::getInt(K::kScores), scores);
        EXPECT_EQ(PreferenceStore::getInt("levelStars4"), w.stars);
        // Restarting loads the level anew: the score returns to 0 and time runs, while the level
        // number in the store stays.
        click("BtnWinRestart");
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(manager()->scoresOnCurrentLevel, 0);
        EXPECT_FALSE(active("PopupWin"));
    }
    EXPECT_EQ(PreferenceStore::getInt(K::kLevelCurrent), 4);
}

TEST_F(LevelFlow, MoneyAndScoresStopAtThe32BitLimitInsteadOfWrapping) {
    // The second case lands exactly on INT_MAX. In the third, 2147483600 + 350 would be 303 past
    // it, so the sum has to be capped before it is stored in an int. The last starts at the limit
    // and must stay there.
    const struct {
        int money, scores, score;
        int moneyAfter, scoresAfter;
    } cases[] = {
        {1000, 50, 250, 1350, 300},
        {INT_MAX - 350, INT_MAX - 250, 250, INT_MAX, INT_MAX},
        {2147483600, 2147483600, 399, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, 0, INT_MAX, INT_MAX},
    };
    for (auto c : cases) {
        SCOPED_TRACE("money " + std::to_string(c.money) + ", scores " + std::to_string(c.scores));
        world.load(SceneNames::kSceneGame);
        PreferenceStore::setInt(K::kMoney, c.money);
        PreferenceStore::setInt(K::kScores, c.scores);
        winWithScore(c.score);
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), c.moneyAfter);
        EXPECT_EQ(PreferenceStore::getInt(K::kScores), c.scoresAfter);
    }
    EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0);
}

TEST_F(LevelFlow, AWinWhoseWritesFailIsWholeAndItsProgressIsSavedLater) {
    PreferenceStore::setInt(K::kLevelCurrent, 2);
    PreferenceStore::setInt(K::kMoney, 1000);
    const std::string store = (world.dir() / "prefs.sqlite3").string();
    {
        // While this stands, writes to the store file fail. It is closed in by the block so that
        // the limit is gone before the flush below.
        skipper::test::FileSizeLimit full(store);
        winWithScore(250);
        EXPECT_TRUE(active("PopupWin"));
        EXPECT_EQ(Time::timeScale(), 0);
        expectStarsShown(2);
        // The new values are readable although they could not be written, so the game goes on as
        // after any other win.
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), 1350);
        EXPECT_EQ(PreferenceStore::getInt(K::kScores), 250);
        EXPECT_EQ(PreferenceStore::getInt("levelStars2"), 2);
        // Three values changed, but the failure is reported once, with the path of the store file.
        EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 1);
        EXPECT_TRUE(world.logged(store)) << world.log().back().text;
    }
    PreferenceStore::flush();
    // Opens the store again, so the values checked next come from what the flush saved.
    world.reopenStore();
    EXPECT_EQ(PreferenceStore::getInt(K::kMoney), 1350);
    EXPECT_EQ(PreferenceStore::getInt(K::kScores), 250);
    EXPECT_EQ(PreferenceStore::getInt("levelStars2"), 2);
}

TEST_F(LevelFlow, NextLevelAdvancesBelowTheLastLevelAndReplaysTheLastOne) {
    // Below the maximum the level goes up by one: 3 of 6 to 4, and 0 of 6 to 1. At or above it,
    // the same level is played again: 6 of 6 stays 6, and with a maximum of 0 level 2 stays 2.
    const struct { int current, max, next; } cases[] = {{3, 6, 4}, {5, 6, 6}, {6, 6, 6}, {0, 6, 1}, {2, 0, 2}};
    for (auto c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.current) + " of " + std::to_string(c.max));
        world.load(SceneNames::kSceneGame);
        // Without this, the lines of earlier cases would be counted too; levels repeat between
        // cases.
        world.clearLog();
        PreferenceStore::setInt(K::kLevelCurrent, c.current);
        PreferenceStore::setInt(K::kLevelMax, c.max);
        winWithScore(120);
        // Keeps a handle to the old controller. It tests false below once the click has replaced
        // the scene, which shows a real reload even though the scene's name is the same.
        auto before = manager();
        click("BtnNextLevel");

        EXPECT_EQ(PreferenceStore::getInt(K::kLevelCurrent), c.next);
        EXPECT_EQ(PreferenceStore::getInt(K::kLevelMax), c.max);
        int lines = 0;
        for (auto& l : world.log())
            if (l.text == nextLevelLine(c.next)) {
                ++lines;
                EXPECT_EQ(l.level, skipper::LogLevel::Info);
            }
        EXPECT_EQ(lines, 1) << "the next-level line for level " << c.next;
        // The level scene was loaded afresh, running.
        EXPECT_EQ(skipper::SceneManager::activeSceneName(), SceneNames::kSceneGame);
        EXPECT_FALSE(before);
        EXPECT_TRUE(manager());
        EXPECT_FALSE(active("PopupWin"));
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

TEST_F(LevelFlow, PauseFreezesTheLevelAndResumeRunsItWithoutTouchingTheStore) {
    PreferenceStore::setInt(K::kLevelCurrent, 2);
    PreferenceStore::setInt(K::kMoney, 500);
    PreferenceStore::setInt(K::kScores, 77);
    PreferenceStore::setInt("levelStars2", 0);
    // Taken after the test's own writes, so any difference later comes from pausing, resuming or
    // restarting.
    const StoreState before = storeState();

    click("BtnPause");
    EXPECT_TRUE(active("PopupPause"));
    EXPECT_EQ(Time::timeScale(), 0);
    const double frozenAt = Time::time();
    // At a time scale of 0 even 30 frames must not move the game clock.
    world.step(30);
    EXPECT_EQ(Time::time(), frozenAt);

    click("BtnResume");
    EXPECT_FALSE(active("PopupPause"));
    EXPECT_EQ(Time::timeScale(), 1);
    world.step(30);
    EXPECT_GT(Time::time(), frozenAt);
    EXPECT_EQ(storeState(), before);

    // Leaving from the pause popup starts the scene unfrozen.
    click("BtnPause");
    click("BtnPauseRestart");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(active("PopupPause"));
    EXPECT_EQ(storeState(), before);
}

TEST_F(LevelFlow, TheLKeyLosesAtOnceAndALossWritesNothing) {
    PreferenceStore::setInt(K::kLevelCurrent, 3);
    PreferenceStore::setInt(K::kMoney, 90);
    const StoreState before = storeState();

    // The key is only read during a frame, so each press needs a step after it before the popup
    // can be checked.
    world.press(SceneNames::kKeyLose);
    world.step();
    EXPECT_TRUE(active("PopupLose"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(storeState(), before);

    // Called again in any state it freezes and shows the lose popup, also while paused.
    click("BtnLoseRestart");
    click("BtnPause");
    world.press(SceneNames::kKeyLose);
    world.step();
    // Losing does not close the pause popup: both are open, and time stays frozen.
    EXPECT_TRUE(active("PopupLose"));
    EXPECT_TRUE(active("PopupPause"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(storeState(), before);
    EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0);
}

TEST_F(LevelFlow, RestartAfterALossReplaysTheSameLevelFromAFreshScore) {
    PreferenceStore::setInt(K::kLevelCurrent, 5);
    winWithScore(310);
    // The win itself writes money, score and stars, so the state to compare with is the one after
    // it.
    const StoreState afterWin = storeState();
    // The lose key is still read while the win popup is open and time stands still.
    world.press(SceneNames::kKeyLose);
    world.step();
    ASSERT_TRUE(active("PopupLose"));
    EXPECT_EQ(storeState(), afterWin);

    click("BtnLoseRestart");
    EXPECT_EQ(skipper::SceneManager::activeSceneName(), SceneNames::kSceneGame);
    EXPECT_EQ(manager()->scoresOnCurrentLevel, 0);
    EXPECT_EQ(Time::timeScale(), 1);
    for (const char* popup : {"PopupLose", "PopupWin", "PopupPause"}) EXPECT_FALSE(active(popup)) << popup;
    EXPECT_EQ(storeState(), afterWin);
}

TEST_F(LevelFlow, MainMenuRunsTimeAgainAndTheWonLevelsButtonComesBackWritingNothingMore) {
    PreferenceStore::setInt(K::kLevelCurrent, 2);
    winWithScore(10);
    click("BtnWinMainMenu");
    EXPECT_EQ(skipper::SceneManager::activeSceneName(), SceneNames::kSceneMenu);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(skipper::Scene::find(SceneNames::kCanvasGame));
    world.step();  // the menu and its shop have started

    // Taken after the menu has started, so whatever its start writes is not blamed on the clicks
    // that follow.
    const StoreState before = storeState();
    click("BtnPlay");
    click("btnLevel2");
    EXPECT_EQ(skipper::SceneManager::activeSceneName(), SceneNames::kSceneGame);
    EXPECT_TRUE(manager());
    EXPECT_EQ(storeState(), before);
    EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0);
}

// A fault in the scene's popups stops the win where it is met, after the whole win is stored:
// money, score and stars, never the money without the stars. The engine says what was missing and
// the next call starts afresh.
TEST_F(LevelFlow, ABrokenWinPopupStillStoresTheWholeWin) {
    // A win with 120 points lights one star, yet a list of two pictures already fails, for the lit
    // and the unlit ones alike: the display goes through all three places whatever the number of
    // stars.
    const struct {
        const char* what;
        const char* field;
        nlohmann::json value;  // null: the field is left out
        const char* logged;
    } cases[] = {
        {"no win popup", "popupWin", nullptr, "popupWin"},
        {"two lit stars", "starsOn", {1211, 1212}, "out_of_range"},
        {"two unlit stars", "starsOff", {1221, 1222}, "out_of_range"},
        {"an unset unlit star", "starsOff", {1221, nullptr, 1223}, "element 1 of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json doc = levelUiDocument();
        auto& fields = doc["objects"][0]["components"][1]["fields"];
        // The controller is picked by position in the document. This stops the test if the layout
        // changes, as the fault would otherwise be put into the wrong component.
        ASSERT_TRUE(fields.contains(c.field));
        if (c.value.is_null())
            fields.erase(c.field);
        else
            fields[c.field] = c.value;
        useGameScene(doc);
        world.clearLog();
        PreferenceStore::setInt(K::kLevelCurrent, 3);
        PreferenceStore::setInt(K::kMoney, 100);
        PreferenceStore::setInt(K::kScores, 10);
        PreferenceStore::setInt("levelStars3", 2);

        winWithScore(120);
        // 100 + 350 = 450, 10 + 120 = 130, and the earlier two stars become one: all three values
        // are stored although the popup fails.
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), 450);
        EXPECT_EQ(PreferenceStore::getInt(K::kScores), 130);
        EXPECT_EQ(PreferenceStore::getInt("levelStars3"), 1);
        EXPECT_EQ(Time::timeScale(), 0);
        ASSERT_EQ(world.countLevel(skipper::LogLevel::Error), 1);
        EXPECT_TRUE(world.logged(c.logged)) << world.log().back().text;
        EXPECT_TRUE(world.logged("Brev::GameManager.Win")) << world.log().back().text;

        // The broken win popup must not hamper later calls: the loss shows its own popup and adds
        // no second error.
        call("Lose");
        EXPECT_TRUE(active("PopupLose"));
        EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 1);
    }
}

TEST_F(LevelFlow, SoundPlayStartsTheNamedSourceAndANameNobodyBearsPlaysNothing) {
    // The raw pointer is kept to look at the recorded plays, while the unique_ptr passed to
    // setCurrent owns the device.
    auto* device = new skipper::NullAudioDevice();
    auto previous = skipper::AudioDevice::setCurrent(std::unique_ptr<skipper::AudioDevice>(device));
    auto horn = skipper::SceneObject::create("Horn")->addComponent<skipper::AudioSource>();
    horn->clip = "horn";
    skipper::SceneObject::create("Mute");
    world.step();

    call("SoundPlay", std::string("Horn"));
    EXPECT_TRUE(horn->isPlaying());
    // Playing again while the source still sounds counts as a new play, hence two entries.
    call("SoundPlay", std::string("Horn"));
    ASSERT_EQ(device->plays().size(), 2u);
    EXPECT_EQ(device->plays()[1].clip, "horn");
    EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0);

    call("SoundPlay", std::string("Nobody"));
    EXPECT_TRUE(world.logged("Nobody"));
    // The object exists but has no source, which is reported differently from a name that is not
    // found. Neither case adds a play.
    call("SoundPlay", std::string("Mute"));
    EXPECT_TRUE(world.logged("has no AudioSource"));
    EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 2);
    EXPECT_EQ(device->plays().size(), 2u);

    // The engine is reset while the test's device is still in place. Putting the previous device
    // back then destroys this one, so the raw pointer must not be used afterwards.
    skipper::Engine::reset();
    skipper::AudioDevice::setCurrent(std::move(previous));
}

TEST_F(LevelFlow, InstanceIsTheSceneControllerOrANewOneWhenThereIsNone) {
    EXPECT_EQ(Brev::GameManager::Instance(), manager());
    EXPECT_EQ(Brev::GameManager::Instance(), manager());

    // The menu scene has no controller, so the first Instance() creates one and the next call
    // finds that same object instead of adding another.
    world.load(SceneNames::kSceneMenu);
    auto made = Brev::GameManager::Instance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), SceneNames::kGameManagerObject);
    EXPECT_EQ(Brev::GameManager::Instance(), made);
    EXPECT_EQ(skipper::Scene::findObjectsOfType<Brev::GameManager>().size(), 1u);
    EXPECT_EQ(made->scoresOnCurrentLevel, 0);
}

// Every button of the level's UI is on screen and the first thing a touch on its middle meets,
// on phones in landscape (16:9, 19.5:9) and on a 4:3 tablet.
TEST_F(LevelFlow, EveryButtonIsOnScreenAndUncoveredInLandscape) {
    const struct { int width, height; } screens[] = {{1280, 720}, {2340, 1080}, {1024, 768}};
    for (auto s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        skipper::Screen::set(s.width, s.height, 400);
        const struct {
            const char* popup;
            size_t buttons;  // the pause button and the popup's own
        } views[] = {{"", 1}, {"PopupPause", 4}, {"PopupWin", 4}, {"PopupLose", 3}};
        for (auto [popup, count] : views) {
            // Loaded for each view, so the popup opened for the one before is closed again.
            world.load(SceneNames::kSceneGame);
            // The popup is switched on directly rather than through play, so only the layout is
            // tested and the win's or loss's effects stay out of it.
            if (*popup) skipper::Scene::find(SceneNames::kCanvasGame)->findChild(popup)->setActive(true);
            world.step();
            auto buttons = skipper::Scene::findObjectsOfType<skipper::Button>();
            EXPECT_EQ(buttons.size(), count) << popup;
            for (auto& button : buttons) {
                SCOPED_TRACE(std::string(popup) + " " + button->name());
                skipper::Rect r = button->getComponent<skipper::RectTransform>()->screenRect();
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.x + r.width, s.width);
                EXPECT_LE(r.y + r.height, s.height);
                auto hit = skipper::CanvasSystem::instance().hitTest(skipper::test::centreOf(button->owner()));
                bool onIt = false;
                // The hit may be something inside the button, such as its label, so the search
                // climbs the parents until it meets the button.
                for (auto o = hit; o; o = o->parent()) onIt = onIt || o == button->object();
                // Under an open popup only its own buttons can be reached.
                bool reachable = !*popup || button->object()->parent()->parent()->name() == popup;
                EXPECT_EQ(onIt, reachable) << "hit " << (hit ? hit->name() : std::string("nothing"));
            }
        }
    }
}
