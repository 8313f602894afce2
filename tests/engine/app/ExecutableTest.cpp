// The `skipper` executable as a player or a script runs it: flags, scripts, exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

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
        // The game has ten levels: one beyond would start with no berth to dock at.
        {"--headless --level 11", "--level"},
        {"--headless --level 1000", "--level"},
        {"--headless --level 0", "--level"},
        // A fresh store holds no level for the level scene to play.
        {"--headless --scene Game --frames 1", "--level"},
    };
    for (auto [args, flag] : cases) {
        SkipperRun r = runSkipper(std::string(args) + " --prefs " + prefs());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(flag), std::string::npos) << args << ": " << r.output;
    }
    // Once a level is stored, the level scene plays it without being told again.
    EXPECT_EQ(runSkipper("--headless --level 3 --frames 1 --prefs " + prefs()).status, 0);
    SkipperRun stored = runSkipper("--headless --scene Game --frames 1 --prefs " + prefs());
    EXPECT_EQ(stored.status, 0) << stored.output;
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

namespace {
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

// A screenshot goes only to a new file or over a regular one; anything else is refused with its
// kind, left as it was, and the run fails, from the command line and from a script alike.
TEST_F(Executable, AScreenshotIsWrittenOnlyToANewOrRegularFileElseTheRunFails) {
    namespace fs = std::filesystem;
    const std::string regular = file("regular.png", "old picture");
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    fs::create_symlink(regular, dir.path() / "link.png");
    const struct {
        const char* target;
        int status;
        const char* said;  // in the output
    } cases[] = {
        {"new.png", 0, "screenshot "},
        {"regular.png", 0, "screenshot "},
        {"folder", 1, "it is a folder"},
        {"fifo", 1, "it is a FIFO"},
        {"link.png", 1, "it is a symbolic link"},
        {"missing/shot.png", 1, "No such file or directory"},
    };
    for (const char* how : {"flag", "script"}) {
        for (const auto& c : cases) {
            // From a script: the same check, so two of the targets show it.
            if (std::string(how) == "script" && c.target != std::string("new.png") && c.target != std::string("fifo"))
                continue;
            SCOPED_TRACE(std::string(how) + " " + c.target);
            const std::string target = (dir.path() / c.target).string();
            fs::remove(dir.path() / "new.png");
            const std::string args =
                std::string(how) == "flag"
                    ? "--frames 2 --screenshot " + target
                    : "--script " + file("shot.txt", "frames 2\nscreenshot " + target + "\nframes 1\n");
            // --verbose: the line naming the written picture is an information line.
            SkipperRun r = runSkipper("--scene Menu --window 320x240 --verbose --prefs " + prefs() + " " + args);
            if (r.output.find("no window") != std::string::npos || r.output.find("--headless") != std::string::npos)
                GTEST_SKIP() << "no display: " << r.output;
            EXPECT_EQ(r.status, c.status) << r.output;
            EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
            if (c.status != 0) {
                EXPECT_NE(r.output.find(target), std::string::npos) << r.output;
            }
            if (std::string(how) == "script" && c.status != 0) {
                EXPECT_NE(r.output.find("shot.txt:2:"), std::string::npos) << r.output;
            }
            EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
            EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
            EXPECT_TRUE(fs::is_symlink(dir.path() / "link.png"));
            for (const auto& entry : fs::directory_iterator(dir.path()))
                EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
        }
        EXPECT_EQ(bytesOf(regular).substr(1, 3), "PNG");  // replaced by a picture, through its own name only
    }
}

// --dt in a window: every frame lasts that long whatever it took to draw, so a run of S seconds
// is S / dt frames on any machine (the browser test plays faster than real time so).
TEST_F(Executable, AWindowRunWithDtHasFramesOfThatLength) {
    SkipperRun r =
        runSkipper("--scene Menu --window 320x240 --no-vsync --verbose --dt 0.1 --seconds 2 --prefs " + prefs());
    if (r.output.find("no window") != std::string::npos || r.output.find("--headless") != std::string::npos)
        GTEST_SKIP() << "no display: " << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ran 20 frames in"), std::string::npos) << r.output;
}

// A recording, a screenshot or the log named as the progress file, by any path to it or to a file
// SQLite keeps beside it, is refused before anything is written: progress stays as it was.
TEST_F(Executable, AnOutputThatIsTheProgressFileOrAnotherOutputIsAUsageError) {
    namespace fs = std::filesystem;
    skipper::PreferenceStore::open(prefs());
    skipper::PreferenceStore::setInt("money", 123456);
    skipper::PreferenceStore::close();
    const std::string before = bytesOf(prefs());
    fs::create_symlink(prefs(), dir.path() / "link");
    fs::create_hard_link(prefs(), dir.path() / "hard");
    const std::string log = (dir.path() / "run.log").string();
    const std::string roundabout = (dir.path() / "." / "prefs.sqlite3").string();
    const struct {
        std::string args, said;
    } cases[] = {
        {"--record " + prefs(), "--record " + prefs() + " is the progress file"},
        {"--record " + (dir.path() / "link").string(), "is the progress file"},
        {"--record " + (dir.path() / "hard").string(), "is the progress file"},
        {"--screenshot " + roundabout, "--screenshot " + roundabout + " is the progress file"},
        {"--log-file " + prefs(), "--log-file " + prefs() + " is the progress file"},
        {"--log-file " + prefs() + "-wal", "is the progress file"},
        {"--log-file " + log + " --record " + log, "--record " + log + " is also the --log-file path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        SkipperRun r = runSkipper("--headless --frames 3 --prefs " + prefs() + " " + c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        EXPECT_EQ(bytesOf(prefs()), before);
        EXPECT_FALSE(fs::exists(prefs() + "-wal"));
    }
    skipper::PreferenceStore::open(prefs());
    EXPECT_EQ(skipper::PreferenceStore::getInt("money"), 123456);
    skipper::PreferenceStore::close();
}

// What a script says back never carries its bytes raw: escape codes are shown, not obeyed; and a
// drag that would end beyond the largest number is refused, so a recording never writes one.
TEST_F(Executable, ScriptMessagesShowControlCharactersEscapedAndADragPastTheNumbersIsRefused) {
    const struct {
        std::string line, said;
    } cases[] = {
        {"\x1b]0;owned\x07wave", "unknown command \"\\x1b]0;owned\\x07wave\""},
        {"click \x1b[2J\x1b[31mBtn", "\\x1b[2J\\x1b[31mBtn"},
        {"touch down 1 12\x08 4", "\"12\\x08\" is not a number"},
        {"drag 3.4e38 10 3.4e38 0", "the drag would end beyond the largest number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        SkipperRun r =
            runSkipper("--headless --prefs " + prefs() + " --script " + file("odd.txt", "frames 1\n" + c.line + "\n"));
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        for (char control : {'\x1b', '\x07', '\x08'}) EXPECT_EQ(r.output.find(control), std::string::npos) << r.output;
    }
}

// A disk with no room left, made in a mount namespace of its own (skipped where the system allows
// none): the game starts from the progress it can read, says the disk is full and where, plays
// on from memory, and fails the run naming what it could not write.
TEST_F(Executable, OnAFullDiskTheGameStartsFromTheProgressItCanReadAndSaysWhy) {
    const std::string disk = (dir.path() / "disk").string();
    const std::string store = disk + "/prefs.sqlite3";
    const std::string buy = file("buy.txt",
                                 "frames 2\ncall ShopManager ShopManager BTN_BuyUpgrade 0\nexpect pref money 1900\n"
                                 "expect pref upgrade_0_0 1\nframes 1\n");
    const std::string skipper = std::string(SKIPPER_BINARY) + " --headless --scene Menu --prefs " + store;
    const std::string session = "set -e; mkdir -p " + disk + "; mount -t tmpfs -o size=256k tmpfs " + disk + "; " +
                                skipper + " --frames 2 >/dev/null 2>&1; " +  // the first run: 2000 coins
                                "dd if=/dev/zero of=" + disk + "/fill bs=4k >/dev/null 2>&1 || true; set +e; " +
                                skipper + " --script " + buy + "; echo \"status $?\"; rm " + disk + "/fill; " +
                                skipper + " --frames 1 --script " + file("check.txt", "expect pref money 2000\n") +
                                " >/dev/null 2>&1; echo \"after $?\"";
    SkipperRun r = skipper::test::runCommand("unshare -rm sh -c '" + session + "'");
    if (r.output.find("unshare:") != std::string::npos || r.output.find("mount:") != std::string::npos)
        GTEST_SKIP() << "no mount namespace here: " << r.output;
    EXPECT_NE(r.output.find(store + ": cannot start writing: the disk holding " + disk + " is full"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("the progress is kept in memory"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("buy.txt:"), std::string::npos) << "the session plays from memory: " << r.output;
    EXPECT_NE(r.output.find("status 1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(store + ": saving preferences failed: the disk holding " + disk + " is full"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("after 0"), std::string::npos) << "what was stored before stays: " << r.output;
}

// The terminal is the player's: warnings and errors only, unless asked for every line; the log file
// keeps every line either way.
TEST_F(Executable, NewcomerTerminalShowsWarningsAndErrorsAndVerboseShowsEveryLine) {
    // A vessel index from elsewhere: the level logs an error and plays on with model 0.
    skipper::PreferenceStore::open(prefs());
    skipper::PreferenceStore::setInt("selectedhelicopter", 7);
    skipper::PreferenceStore::close();
    struct Case {
        const char* flags;
        bool infoShown;
    } cases[] = {{"", false}, {"--verbose", true}};
    for (const Case& c : cases) {
        const std::string log = (dir.path() / (std::string("log") + (c.infoShown ? "v" : "q") + ".txt")).string();
        SkipperRun r = runSkipper("--headless --scene Game --level 1 --frames 30 --prefs " + prefs() + " --log-file " +
                                  log + " " + c.flags);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("1LOLO") != std::string::npos, c.infoShown) << c.flags << ": " << r.output;
        EXPECT_NE(r.output.find("error: \"selectedhelicopter\" holds 7"), std::string::npos) << r.output;
        std::ifstream in(log);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(kept.find("info: 1LOLO"), std::string::npos) << "the file keeps every line: " << kept;
        EXPECT_NE(kept.find("error: \"selectedhelicopter\" holds 7"), std::string::npos) << kept;
    }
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
