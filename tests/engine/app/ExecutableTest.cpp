// The `skipper` executable as a player or a script runs it: flags, scripts, exit status.
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "support/RunSkipper.h"
#include "support/StoreFaults.h"

using skipper::test::runSkipper;
using skipper::test::SkipperRun;

namespace {
class Executable : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text) { return dir.write(name, text); }
    std::string prefs() const { return dir.prefs(); }
    skipper::test::ScratchDir dir;
};
}  // namespace

TEST_F(Executable, UsageErrorsNameTheFlagAndExit2) {
    const std::pair<const char*, const char*> cases[] = {
        {"--headless --frames abc", "--frames"},
        {"--headless --bogus", "--bogus"},
        {"--headless --dt 5", "--dt"},
        {"--headless --window 12by7", "--window"},
    };
    for (auto [args, flag] : cases) {
        SkipperRun r = runSkipper(std::string(args) + " --prefs " + prefs());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(flag), std::string::npos) << args << ": " << r.output;
    }
}

TEST_F(Executable, ScriptDrivesTheGameAndAFailedExpectationGivesItsLine) {
    std::string ok = file("ok.txt", "# a comment\nframes 3\nexpect pref levelCurrent 4\n");
    SkipperRun good = runSkipper("--headless --level 4 --prefs " + prefs() + " --script " + ok);
    EXPECT_EQ(good.status, 0) << good.output;

    std::string bad = file("bad.txt", "frames 2\n\nexpect pref levelCurrent 9\nframes 100\n");
    SkipperRun r = runSkipper("--headless --level 4 --prefs " + prefs() + " --script " + bad);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("bad.txt:3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("found 4"), std::string::npos) << r.output;

    std::string broken = file("broken.txt", "frames 1\njump 3\n");
    SkipperRun b = runSkipper("--headless --prefs " + prefs() + " --script " + broken);
    EXPECT_EQ(b.status, 2) << b.output;
    EXPECT_NE(b.output.find("broken.txt:2: unknown command \"jump"), std::string::npos) << b.output;
}

TEST_F(Executable, AStoreInUseByAnotherCopyIsAnErrorAndNothingIsWritten) {
    skipper::PreferenceStore::open(prefs());
    skipper::PreferenceStore::setInt("levelCurrent", 2);
    SkipperRun r = runSkipper("--headless --frames 1 --level 7 --prefs " + prefs());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("in use"), std::string::npos) << r.output;
    skipper::PreferenceStore::close();
    skipper::PreferenceStore::open(prefs());
    EXPECT_EQ(skipper::PreferenceStore::getInt("levelCurrent"), 2);
    skipper::PreferenceStore::close();
}

TEST_F(Executable, NonFiniteNumbersAndAnEmptyStorePathAreUsageErrors) {
    const std::string store = " --prefs " + prefs();
    const std::pair<std::string, const char*> cases[] = {
        {"--headless --frames 1 --dt nan" + store, "--dt"},  {"--headless --frames 1 --dt inf" + store, "--dt"},
        {"--headless --seconds nan" + store, "--seconds"},   {"--headless --seconds inf" + store, "--seconds"},
        {"--headless --seconds 1e400" + store, "--seconds"}, {"--headless --frames 1 --prefs ''", "--prefs"},
    };
    for (const auto& [args, flag] : cases) {
        SkipperRun r = runSkipper(args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.output;
        EXPECT_NE(r.output.find(flag), std::string::npos) << args << ": " << r.output;
    }
}

TEST_F(Executable, AScriptCommandThatFailsFailsTheRunWithItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"frames 1\nload Nope\nframes 5\n", "load.txt:2: cannot load scene \"Nope\""},
        {"frames 1\n\nclick Nothing\n", "load.txt:3: no active object named \"Nothing\""},
    };
    for (auto [text, message] : cases) {
        SkipperRun r = runSkipper("--headless --prefs " + prefs() + " --script " + file("load.txt", text));
        EXPECT_EQ(r.status, 1) << text << r.output;
        EXPECT_NE(r.output.find(message), std::string::npos) << text << r.output;
    }
}

TEST_F(Executable, AScriptThatIsNoTextFileIsRefusedBeforeItIsRead) {
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/zero", "/dev/zero: it is not a regular file"},
        {dir.path().string(), "--script"},
        {file("huge.txt", std::string(2 << 20, '#')), "huge.txt: it is larger than 1024 KiB"},
    };
    for (const auto& [script, message] : cases) {
        SkipperRun r = runSkipper("--headless --frames 1 --prefs " + prefs() + " --script " + script);
        EXPECT_EQ(r.status, 2) << script << ": " << r.output;
        EXPECT_NE(r.output.find(message), std::string::npos) << script << ": " << r.output;
    }
}

TEST_F(Executable, ProgressLeftUnwrittenFailsTheRunNamingFileAndCause) {
    skipper::PreferenceStore::open(prefs());
    skipper::PreferenceStore::setInt("levelCurrent", 2);
    skipper::PreferenceStore::close();
    // Another program holds the file for the whole run, while the level is won.
    skipper::test::WriteLock lock(prefs());
    const std::string win =
        file("win.txt", "frames 1\ncall CanvasGame Brev::GameManager Win\nexpect active PopupWin true\n");
    SkipperRun r = runSkipper("--headless --scene-file " SKIPPER_SOURCE_DIR "/scenes/game/LevelUi.json --prefs " +
                              prefs() + " --script " + win);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(prefs() + ": saving preferences failed: database is locked"), std::string::npos)
        << r.output;
}

TEST_F(Executable, BenchFramesPrintsTheFrameTimeDistributionAndStops) {
    SkipperRun r = runSkipper("--headless --bench-frames 30 --prefs " + prefs());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("frame times over 30 frames: median "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("95th percentile"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("99th percentile"), std::string::npos) << r.output;
    SkipperRun bad = runSkipper("--headless --bench-frames 0 --prefs " + prefs());
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("--bench-frames"), std::string::npos) << bad.output;
}
