// The `skipper` executable as a player or a script runs it: flags, scripts, exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/prefs/PreferenceStore.h"

namespace {
// `status` is the exit code, or -1 if the process didn't exit normally, for example when killed by
// a signal. `output` holds stdout and stderr together.
struct RunResult {
    int status;
    std::string output;
};

// The command goes through the shell without quoting, so `args` is split at spaces and paths in it
// must not contain any. stderr is merged because popen captures only stdout.
RunResult runSkipper(const std::string& args) {
    std::string cmd = std::string(SKIPPER_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // pclose waits for the process and returns a wait status, not the exit code; WEXITSTATUS means
    // something only when WIFEXITED is true.
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// Gives each test its own directory, so scripts and preferences don't carry over from one test to
// the next.
class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/skipper-exe-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name, const std::string& text) {
        auto p = dir / name;
        // The stream is a temporary, so the file is flushed and closed before the path is handed
        // out.
        std::ofstream(p) << text;
        return p.string();
    }
    std::string prefs() const { return (dir / "prefs.sqlite3").string(); }
    std::filesystem::path dir;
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
        RunResult r = runSkipper(std::string(args) + " --prefs " + prefs());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(flag), std::string::npos) << args << ": " << r.output;
    }
}

TEST_F(Executable, ScriptDrivesTheGameAndAFailedExpectationGivesItsLine) {
    std::string ok = file("ok.txt", "# a comment\nframes 3\nexpect pref levelCurrent 4\n");
    RunResult good = runSkipper("--headless --level 4 --prefs " + prefs() + " --script " + ok);
    EXPECT_EQ(good.status, 0) << good.output;

    std::string bad = file("bad.txt", "frames 2\n\nexpect pref levelCurrent 9\nframes 100\n");
    RunResult r = runSkipper("--headless --level 4 --prefs " + prefs() + " --script " + bad);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("bad.txt:3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("found 4"), std::string::npos) << r.output;

    std::string broken = file("broken.txt", "frames 1\njump 3\n");
    RunResult b = runSkipper("--headless --prefs " + prefs() + " --script " + broken);
    EXPECT_EQ(b.status, 2) << b.output;
    EXPECT_NE(b.output.find("broken.txt:2: unknown command \"jump"), std::string::npos) << b.output;
}

TEST_F(Executable, AStoreInUseByAnotherCopyIsAnErrorAndNothingIsWritten) {
    // The test process holds the store open while the executable runs. Reopening it afterwards
    // shows what the file contains: still 2, not the 7 given on the command line.
    skipper::PreferenceStore::open(prefs());
    skipper::PreferenceStore::setInt("levelCurrent", 2);
    RunResult r = runSkipper("--headless --frames 1 --level 7 --prefs " + prefs());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("in use"), std::string::npos) << r.output;
    skipper::PreferenceStore::close();
    skipper::PreferenceStore::open(prefs());
    EXPECT_EQ(skipper::PreferenceStore::getInt("levelCurrent"), 2);
    skipper::PreferenceStore::close();
}
