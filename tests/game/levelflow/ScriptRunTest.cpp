// The level controller in the real executable, driven by input scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/RunSkipper.h"

namespace {

using skipper::test::runSkipper;
using skipper::test::SkipperRun;

// Runs the real game binary headless on an input script and judges it by its exit status and by
// the preference file it leaves behind. A test writes its script and preferences into the
// fixture's scratch directory and builds the command line from those paths. It then reads the
// status and output that runSkipper returns. The script's own expect lines look inside the running
// game, while the store is opened from the test process before or after a run to plant or read
// values.
class LevelScript : public ::testing::Test {
protected:
    std::string script(const std::string& text) { return dir.write("script.txt", text); }
    std::string prefs() const { return dir.prefs(); }
    skipper::test::ScratchDir dir;
};

const std::string kLevelUi = std::string(SKIPPER_SOURCE_DIR) + "/scenes/game/LevelUi.json";

}  // namespace

TEST_F(LevelScript, TheLKeyShowsTheLosePopupInTheGameScene) {
    SkipperRun r = runSkipper("--headless --scene Game --level 2 --prefs " + prefs() + " --script " +
                              script("frames 2\n"
                                     "expect active PopupLose false\n"
                                     "press L\n"
                                     "frames 2\n"
                                     "expect active PopupLose true\n"
                                     "expect pref money 0\n"
                                     "expect pref levelCurrent 2\n"));
    // The run's output goes with the failure message, since the status alone does not tell which
    // script line went wrong.
    EXPECT_EQ(r.status, 0) << r.output;

    // The pause button and its resume button, clicked as a player would.
    SkipperRun p = runSkipper("--headless --scene Game --prefs " + prefs() + " --script " +
                              script("frames 2\n"
                                     "click BtnPause\n"
                                     "expect active PopupPause true\n"
                                     "click BtnResume\n"
                                     "expect active PopupPause false\n"));
    EXPECT_EQ(p.status, 0) << p.output;
}

TEST_F(LevelScript, ACalledWinWritesMoneyScoreAndTheCurrentLevelsStars) {
    // The level's UI alone draws nothing else from the random source, so the seed fixes the score:
    // take one that earns 2 stars, to see it replace the 3 stored before.
    uint32_t seed = 1;
    int score = 0;
    // There is no upper bound: the search ends at the first seed whose first draw lies in 200 to
    // 299. The draw has to use the same bounds as the win does, or the score written into the
    // script below would not match the binary's.
    for (;; ++seed) {
        skipper::Random::seed(seed);
        score = skipper::Random::range(0, 400);
        if (score >= 200 && score < 300) break;
    }
    // Fixed by hand to go with the score band above; moving the band means changing this too.
    const int stars = 2;
    // The store is closed again before the binary starts, so the planted values are in the file
    // that the other process opens.
    skipper::PreferenceStore::open(prefs());
    skipper::PreferenceStore::setInt("money", 1000);
    skipper::PreferenceStore::setInt("levelStars3", 3);
    skipper::PreferenceStore::close();

    // Money has to grow by 350, from 1000 to 1350, and the stars to fall from 3 to 2, because this
    // win overwrites the record instead of keeping the best.
    SkipperRun r = runSkipper("--headless --scene-file " + kLevelUi + " --level 3 --seed " + std::to_string(seed) +
                              " --prefs " + prefs() + " --script " +
                              script("frames 1\n"
                                     "call CanvasGame Brev::GameManager Win\n"
                                     "expect pref money 1350\n"
                                     "expect pref scores " +
                                     std::to_string(score) +
                                     "\n"
                                     "expect pref levelStars3 " +
                                     std::to_string(stars) +
                                     "\n"
                                     "expect active PopupWin true\n"
                                     "frames 2\n"));
    EXPECT_EQ(r.status, 0) << "score " << score << ": " << r.output;

    // And it is on disk for the next run.
    skipper::PreferenceStore::open(prefs());
    EXPECT_EQ(skipper::PreferenceStore::getInt("money"), 1350);
    EXPECT_EQ(skipper::PreferenceStore::getInt("scores"), score);
    EXPECT_EQ(skipper::PreferenceStore::getInt("levelStars3"), stars);
    skipper::PreferenceStore::close();
}
