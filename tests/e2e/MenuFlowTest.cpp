// A new player's first session in the real executable: the loading screen, the menu, level 1 won,
// the next level, back to the menu with level 1's stars and level 2 open, a vessel bought from the
// starting money, and the next level sailing that vessel.
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "support/RunSkipper.h"

using skipper::PreferenceStore;
using skipper::test::runSkipper;

// The money can be followed through the script: 2000 at the start, 2350 after a win worth 350, and
// 850 once a vessel costing 1500 is bought. Stars show how far play has opened: after level 1 is
// won, level 2 holds 0 (open, not yet won) and level 3 still holds -1.
TEST(MenuFlow, AFreshStartLoadsTheMenuPlaysLevelOneAndBuysAVesselForTheNextLevel) {
    skipper::test::ScratchDir dir;
    // The first click on btnLevel2 must do nothing, so the menu is still active two frames later.
    // The waits around BtnNextVessel give the shop's preview time to settle before the purchase.
    const std::string session = dir.write("session.txt", R"(# the loading bar, then the menu
frames 1
expect active CanvasLoading true
seconds 6
expect active CanvasMenu true
expect pref levelMax 10
expect pref money 2000
# the level list: only level 1 is open
click BtnPlay
expect active PopupLevels true
click btnLevel2
frames 2
expect active CanvasMenu true
click btnLevel1
frames 3
expect active CanvasGame true
expect pref levelCurrent 1
expect active Vessel0 true
# the win, the next level, and from its pause popup back to the menu
call CanvasGame Brev::GameManager Win
frames 2
expect active PopupWin true
expect pref money 2350
click BtnNextLevel
frames 3
expect pref levelCurrent 2
expect active PopupWin false
click BtnPause
click BtnPauseMainMenu
frames 3
expect active CanvasMenu true
expect pref levelStars2 0
expect pref levelStars3 -1
click BtnPlay
expect active btnLevel1 true
expect active Star1 true
click BtnLevelsBack
# the shop: the next vessel, bought out of the starting grant and the win
click BtnShop
expect active PopupShop true
seconds 2
click BtnNextVessel
seconds 4
click BtnBuyVessel
expect pref helicopterbought_1 1
expect pref selectedhelicopter 1
expect pref money 850
click BtnShopStart
expect active PopupLevels true
click btnLevel2
frames 3
expect active CanvasGame true
expect pref levelCurrent 2
expect active Vessel1 true
expect active Vessel0 false
frames 5
)");
    auto run = runSkipper("--headless --seed 5 --prefs " + dir.prefs() + " --script " + session);
    ASSERT_EQ(run.status, 0) << run.output;
    // The whole output is searched for the word, so a logged error fails the test even when every
    // scripted step passed.
    EXPECT_EQ(run.output.find("error"), std::string::npos) << "a clean session logs no error:\n" << run.output;

    // The file is opened here only after the run has ended, to show that the progress reached the
    // disk and not just the game's memory.
    PreferenceStore::open(dir.prefs());
    const int stars = PreferenceStore::getInt("levelStars1");
    // The script does not fix the number of stars, so any valid count for a win passes.
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    EXPECT_EQ(PreferenceStore::getInt("selectedhelicopter"), 1);
    EXPECT_EQ(PreferenceStore::getInt("money"), 850);
    PreferenceStore::close();
}

// This flow keeps its own keys, such as LevelCurrent and LevelEnded, apart from the newer menu's
// levelCurrent. Level 2 ignores a click until level 1 is won, and losing level 2 leaves
// LevelCurrent at 2.
TEST(MenuFlow, TheOlderMenuPlaysItsOwnFlowEndToEnd) {
    skipper::test::ScratchDir dir;
    const std::string session = dir.write("older.txt", R"(frames 2
click BtnLevels
click LevelButton2
frames 2
expect pref LevelCurrent 0
click LevelButton1
frames 3
expect pref LevelCurrent 1
expect log Level 1 loaded
click BtnWin
expect active ScreenWin true
expect pref lvl1 0
click BtnWinLevels
frames 3
expect pref param_level 0
expect pref LevelEnded 1
click LevelButton2
frames 3
expect pref LevelCurrent 2
click BtnLose
expect active ScreenLose true
click BtnLoseMenu
frames 3
expect pref LevelCurrent 2
)");
    // Scene names are case-sensitive: "menu" starts the older scene directly, without the loading
    // screen.
    auto run = runSkipper("--headless --scene menu --prefs " + dir.prefs() + " --script " + session);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
}
