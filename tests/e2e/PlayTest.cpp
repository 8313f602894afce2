// A player's session in the real executable: the level scene from its files, its buttons, the
// keyboard, the progress file across two runs.
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "support/RunSkipper.h"

using skipper::PreferenceStore;
using skipper::test::runSkipper;

TEST(Play, ALevelIsPausedLostRestartedWonAndLeftForTheNextOne) {
    skipper::test::ScratchDir dir;
    const std::string session = dir.write("session.txt", R"(# the ferry gets under way
frames 5
click BtnFullA
click BtnRampBack
seconds 2
drag 130 170 60 0
# pause and resume
click BtnPause
frames 2
expect active PopupPause true
click BtnResume
frames 2
expect active PopupPause false
# L loses; restart reloads the level with nothing stored
press L
frames 2
expect active PopupLose true
click BtnLoseRestart
frames 3
expect active PopupLose false
expect pref money 0
# a win pays and stores stars, then the next level
call CanvasGame Brev::GameManager Win
frames 2
expect active PopupWin true
expect pref money 350
click BtnNextLevel
frames 3
expect pref levelCurrent 3
expect active PopupWin false
expect log Уровень 3 загружен
)");
    // The menu writes the level count; this session starts straight in the level.
    PreferenceStore::open(dir.prefs());
    PreferenceStore::setInt("levelMax", 6);
    PreferenceStore::close();

    auto run =
        runSkipper("--headless --scene Game --level 2 --seed 11 --prefs " + dir.prefs() + " --script " + session);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << "a clean session logs no error:\n" << run.output;

    // The progress is in the file for the next start of the game.
    PreferenceStore::open(dir.prefs());
    EXPECT_EQ(PreferenceStore::getInt("money"), 350);
    EXPECT_EQ(PreferenceStore::getInt("levelCurrent"), 3);
    const int stars = PreferenceStore::getInt("levelStars2");
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    PreferenceStore::close();

    auto second = runSkipper("--headless --frames 10 --prefs " + dir.prefs() + " --script " +
                             dir.write("again.txt", "frames 2\nexpect pref levelCurrent 3\nexpect pref money 350\n"));
    EXPECT_EQ(second.status, 0) << second.output;
}
