// Files written at the player's request: only over a regular file or to a new one, and whole or
// not at all, also on a disk that refuses to grow them.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/OutputFile.h"
#include "engine/input/InputRecorder.h"

namespace fs = std::filesystem;
using skipper::OutputFile;

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "skipper-out-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the directory's
        // real name is known only after the call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // True only for an exact match: an entry outside the list fails at once, and a missing one
    // makes the counts differ. This is how a forgotten temporary file would show.
    bool onlyFiles(std::initializer_list<const char*> names) const {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            ++n;
            if (std::find_if(names.begin(), names.end(),
                             [&](const char* name) { return entry.path().filename() == name; }) == names.end())
                return false;
        }
        return n == names.size();
    }
    fs::path dir;
};

TEST_F(OutputFileTest, OnlyANewFileOrARegularOneIsWrittenAndAlwaysWhole) {
    std::ofstream(dir / "regular") << "old";
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // The link leads to a regular file that may itself be written, so the refusal below must come
    // from the link and not from its target.
    fs::create_symlink(dir / "regular", dir / "link");
    const struct {
        std::string path;
        const char* refused;  // null: written
    } cases[] = {
        {(dir / "new").string(), nullptr},         {(dir / "regular").string(), nullptr},
        {"/dev/null", "it is a device"},           {(dir / "folder").string(), "it is a folder"},
        {(dir / "fifo").string(), "it is a FIFO"}, {(dir / "link").string(), "it is a symbolic link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.refused) {
            OutputFile::write(c.path, "picture");
            EXPECT_EQ(read(c.path), "picture");
            // The result must be readable by other users, which a file left with owner-only
            // permissions would not be.
            EXPECT_EQ(fs::status(c.path).permissions() & fs::perms::others_read, fs::perms::others_read);
            continue;
        }
        try {
            OutputFile::write(c.path, "picture");
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.refused), std::string::npos) << e.what();
        }
    }
    // A refusal must also leave the thing at the path as it was, not replace it with a regular
    // file.
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(onlyFiles({"new", "regular", "folder", "fifo", "link"}));
}

// Files cannot grow past a few bytes, as on a full disk: the cause is said, the earlier file stays
// and nothing half-written is left beside it; a recording says nothing of it was written.
TEST_F(OutputFileTest, AWriteTheDiskRefusesSaysWhyAndLeavesTheEarlierFile) {
    std::ofstream(dir / "recording.txt") << "frames 1\n";
    skipper::InputRecorder recorder(1.0f / 60);
    for (int i = 0; i < 200; ++i) recorder.frame({}, 0.02f);  // a dt line each: well past the limit

    // The limit and the signal setting below hold for the whole process, so both are saved here
    // and put back before anything is checked.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without special rights.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The messages are kept and compared later, so that the test's own output is not written under
    // the 64-byte limit. If nothing is thrown they stay empty and the checks fail.
    std::string raw, recorded;
    try {
        OutputFile::write((dir / "recording.txt").string(), std::string(1000, 'x'));
    } catch (const std::runtime_error& e) {
        raw = e.what();
    }
    try {
        recorder.save((dir / "recording.txt").string());
    } catch (const std::runtime_error& e) {
        recorded = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    // The writer gives the bare cause; the recorder adds the path and that nothing was written.
    EXPECT_EQ(raw, "File too large");
    EXPECT_NE(recorded.find((dir / "recording.txt").string()), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("File too large; nothing was written"), std::string::npos) << recorded;
    EXPECT_EQ(read(dir / "recording.txt"), "frames 1\n");
    EXPECT_TRUE(onlyFiles({"recording.txt"}));
}

}  // namespace
