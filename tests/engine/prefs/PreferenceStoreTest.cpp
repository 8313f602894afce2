/*
 * Runs the preference store against real files in a temporary folder and checks what memory, the
 * file and the log hold after ordinary use, crashes, damage, locks and failing writes. The store
 * is reached through static calls and so is shared by the whole process, which is why teardown
 * closes it. Tests set values, then close and open the same path again, since a fresh open shows
 * what reached the file. Where another process is needed, a forked child opens the store, reports
 * through a pipe, and is then killed or let go. The fixture gathers the warnings and errors that
 * the store logs.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/PreferenceTransaction.h"

#include "engine/core/Log.h"
#include "support/StoreFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using skipper::Log;
using skipper::LogLevel;
using skipper::PreferenceStore;
using skipper::PreferenceStoreError;
using skipper::PreferenceTransaction;

namespace {

// A file that cannot be opened reads as an empty string, so comparing a missing -wal file before
// and after gives equal results, and a test that needs the log has to check that its bytes are not
// empty.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The old content is cut away first, so writing "garbage" over a whole store leaves exactly 7
// bytes. The temporary stream closes at the end of the statement, before the caller opens the
// store.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A child process that runs `body`, then reports one byte through a pipe and waits to be told
// to go (or killed). The parent never has a store open while forking.
class Child {
public:
    // Both pipes are made before the fork so that the two processes share them: report_ carries a
    // byte from child to parent, release_ one back. The child works on a copy of the parent's
    // memory, so what `body` does to the store or to captured variables stays unseen by the
    // parent; it learns of them through the files and the reported byte.
    explicit Child(const std::function<void()>& body) {
        if (::pipe(report_) != 0 || ::pipe(release_) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            char ok = 'S';
            // An exception must not leave this block in the child, or the copy of the test there
            // would go on running beside the real one. It becomes the byte 'E', which fails the
            // parent's check for 'S'.
            try {
                body();
            } catch (...) {
                ok = 'E';
            }
            // The child leaves with _exit, which skips exit handlers and the flushing of stdio
            // buffers copied from the parent. Codes 2 and 3 mean that a pipe failed.
            if (::write(report_[1], &ok, 1) != 1) ::_exit(2);
            char go;
            // Blocks with the store still open, as a running game would hold it, until the parent
            // sends its byte or kills the process.
            if (::read(release_[0], &go, 1) != 1) ::_exit(3);
            PreferenceStore::close();
            ::_exit(0);
        }
    }
    // Waiting here means that once a Child is destroyed its process has ended and holds no lock on
    // the file. After kill() no byte is sent and the process is already reaped, so waitpid returns
    // at once.
    ~Child() {
        release();
        ::waitpid(pid_, nullptr, 0);
        for (int fd : {report_[0], report_[1], release_[0], release_[1]}) ::close(fd);
    }
    // Blocks until the child has finished `body`, so its writes have returned by then. A failed
    // read gives 0, which matches neither 'S' nor 'E'.
    char waitForReport() {
        char c = 0;
        return ::read(report_[0], &c, 1) == 1 ? c : 0;
    }
    void release() {
        char go = 'G';
        if (!released_ && ::write(release_[1], &go, 1) == 1) released_ = true;
    }
    // SIGKILL cannot be caught, so the child closes nothing and runs no destructor: the files stay
    // as its calls left them. WIFSIGNALED is false for a child that had already exited by itself,
    // for example with code 3, and then no crash was tested.
    void kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        released_ = true;
        EXPECT_TRUE(WIFSIGNALED(status));
    }

private:
    int report_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool released_ = false;
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place and creates the folder, so it needs a writable
        // buffer, and the string holds the real name afterwards.
        std::string tmpl = (fs::temp_directory_path() / "skipper-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.sqlite3").string();
        // The sink captures this, so it has to be removed before the fixture is destroyed.
        sink_ = Log::addSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.emplace_back(line);
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    // Closing comes first, while the sink still listens and the folder still exists. A store left
    // open would carry over into the next test.
    void TearDown() override {
        PreferenceStore::close();
        Log::removeSink(sink_);
        fs::remove_all(dir_);
    }
    // After this a read is answered by what the file gave back, not by values left in memory from
    // earlier calls.
    void reopen() {
        PreferenceStore::close();
        PreferenceStore::open(path_);
    }
    // The prefix also matches companions such as a moved -wal file. Sorting puts a name before a
    // longer one that starts with it, so the database comes ahead of its own log.
    std::vector<fs::path> filesAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-")) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> warnings_;
    std::vector<std::string> errors_;
    int sink_ = 0;
};

TEST_F(PreferenceStoreTest, AbsentKeyReadsZeroAndSetReplaces) {
    PreferenceStore::open(path_);
    EXPECT_TRUE(PreferenceStore::isOpen());
    EXPECT_EQ(PreferenceStore::path(), path_);
    EXPECT_EQ(PreferenceStore::getInt("money"), 0);
    EXPECT_FALSE(PreferenceStore::hasKey("money"));

    PreferenceStore::setInt("money", 0);  // a key holding 0 is not an absent key
    EXPECT_TRUE(PreferenceStore::hasKey("money"));
    PreferenceStore::setInt("money", 2000);
    PreferenceStore::setInt("money", 2350);
    EXPECT_EQ(PreferenceStore::getInt("money"), 2350);
    reopen();
    EXPECT_EQ(PreferenceStore::getInt("money"), 2350);
}

TEST_F(PreferenceStoreTest, KeysAreExactAndCaseSensitive) {
    PreferenceStore::open(path_);
    PreferenceStore::setInt("LevelCurrent", 4);
    PreferenceStore::setInt("levelCurrent", 2);
    PreferenceStore::setInt("Score", 10);
    reopen();
    EXPECT_EQ(PreferenceStore::getInt("LevelCurrent"), 4);
    EXPECT_EQ(PreferenceStore::getInt("levelCurrent"), 2);
    EXPECT_EQ(PreferenceStore::getInt("Score"), 10);
    // Each of these differs from a stored key by case, a space or one letter, so a comparison that
    // ignored case or trimmed spaces would find it.
    for (const char* near : {"score", "SCORE", "Score ", " Score", "Scores", "levelcurrent"})
        EXPECT_FALSE(PreferenceStore::hasKey(near)) << near;
}

TEST_F(PreferenceStoreTest, AnyTextIsAKeyAndNeverChangesTheSql) {
    // "a" is the 12th key and "a\0b" the 13th: were a key cut at its zero byte, the 13th write
    // would land on "a" and turn its 12 into 13. The explicit length 3 is what gets that byte into
    // the string.
    const std::vector<std::string> keys = {
        "",
        "'",
        "\"",
        "a'); DROP TABLE prefs; --",
        "'; DELETE FROM prefs; SELECT '",
        "?1",
        ":key",
        "%",
        "_",
        "\\",
        "NULL",
        "a",
        std::string("a\0b", 3),
        "key with spaces",
        "line\nbreak",
        "ключ",
        "フェリー",
        "\xF0\x9F\x9A\xA2",  // ship emoji
        "\xC3",              // a lone byte that is not UTF-8
        std::string(5000, 'k'),
    };
    PreferenceStore::open(path_);
    // The value is the key's place plus 1, so none is 0, which an absent key would read as.
    // Reading starts only after the last write, so two keys that fell together show as a wrong
    // value.
    for (size_t i = 0; i < keys.size(); ++i) PreferenceStore::setInt(keys[i], int32_t(i) + 1);
    reopen();
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(PreferenceStore::getInt(keys[i]), int32_t(i) + 1) << "key #" << i;
    EXPECT_FALSE(PreferenceStore::hasKey("b"));
    EXPECT_TRUE(filesAside().empty());
}

TEST_F(PreferenceStoreTest, KeepsThe32BitExtremes) {
    const std::vector<int32_t> values = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    PreferenceStore::open(path_);
    // The key is built from the value, for instance "v-1" for -1, so each value has its own row
    // and one that was clamped or wrapped shows against its key.
    for (int32_t v : values) PreferenceStore::setInt("v" + std::to_string(v), v);
    reopen();
    for (int32_t v : values) EXPECT_EQ(PreferenceStore::getInt("v" + std::to_string(v)), v);
}

TEST_F(PreferenceStoreTest, SetSurvivesKillOfTheProcessOnceItReturns) {
    {
        // The child is killed before it can close the store, so what the parent finds was handed
        // over by the time setInt returned. Killing a process loses its own memory but not what
        // the operating system already took, so this covers a crash of the game and not a power
        // cut.
        Child child([&] {
            PreferenceStore::open(path_);
            PreferenceStore::setInt("money", 2000);
            PreferenceStore::setInt("money", 2350);
            PreferenceStore::setInt("levelStars2", 3);
        });
        ASSERT_EQ(child.waitForReport(), 'S');
        child.kill();
    }
    PreferenceStore::open(path_);
    EXPECT_EQ(PreferenceStore::getInt("money"), 2350);
    EXPECT_EQ(PreferenceStore::getInt("levelStars2"), 3);
    EXPECT_TRUE(filesAside().empty());
}

// A purchase's item and price, killed before its group ends: neither is in the file; once the
// group has ended, both are.
TEST_F(PreferenceStoreTest, AGroupReachesTheFileWholeOrNotAtAll) {
    // Money is 2000 before the group and 1900 inside it. A killed group must therefore read 2000
    // with no upgrade_0_1, an ended one 1900 with it; any mix would be a purchase half saved.
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "group ended" : "killed inside the group");
        fs::remove(path_);
        {
            Child child([&] {
                PreferenceStore::open(path_);
                PreferenceStore::setInt("money", 2000);
                // Held by pointer so that the body can choose: reset() destroys the object and
                // ends the group, while release() gives it up without running the destructor.
                auto group = std::make_unique<PreferenceTransaction>();
                PreferenceStore::setInt("upgrade_0_1", 1);
                PreferenceStore::setInt("money", PreferenceStore::getInt("money") - 100);
                // A gtest failure recorded in the forked copy would not reach the parent, so the
                // child throws instead, and the parent sees 'E'.
                if (PreferenceStore::getInt("money") != 1900 || PreferenceStore::getInt("upgrade_0_1") != 1)
                    throw std::runtime_error("a group's reads miss its own writes");
                PreferenceStore::flush();  // waits for the group
                if (ended)
                    group.reset();
                else
                    group.release();  // still open when the kill comes
            });
            ASSERT_EQ(child.waitForReport(), 'S');
            child.kill();
        }
        PreferenceStore::open(path_);
        EXPECT_EQ(PreferenceStore::getInt("money"), ended ? 1900 : 2000);
        EXPECT_EQ(PreferenceStore::hasKey("upgrade_0_1"), ended);
        // Closed so that the parent has no store open when the next round forks.
        PreferenceStore::close();
    }
}

// An operation that fails partway leaves nothing of itself, in memory or in the file, whichever
// scope of the group the failure left: the inner one, or the outer after the inner had ended.
TEST_F(PreferenceStoreTest, AGroupLeftByAnExceptionIsUndoneWhole) {
    for (bool inner : {true, false}) {
        SCOPED_TRACE(inner ? "thrown in the inner scope" : "thrown after the inner scope ended");
        PreferenceStore::open(path_);
        PreferenceStore::deleteAll();
        PreferenceStore::setInt("money", 500);
        PreferenceStore::setInt("levelStars2", 0);
        try {
            PreferenceTransaction outer;
            PreferenceStore::setInt("money", 850);
            {
                PreferenceTransaction nested;
                PreferenceStore::setInt("scores", 120);
                // This deletion has to be undone along with the sets. Were it kept, money would
                // read 0 after the exception and not the 500 from before the group.
                PreferenceStore::deleteAll();
                PreferenceStore::setInt("levelStars2", 3);
                // In the second round the nested scope ends normally first. Its values must still
                // go, because the outer scope is the one that settles the whole group.
                if (inner) throw std::runtime_error("popup missing");
            }
            throw std::runtime_error("popup missing");
        } catch (const std::runtime_error&) {}
        EXPECT_EQ(PreferenceStore::getInt("money"), 500);
        EXPECT_EQ(PreferenceStore::getInt("levelStars2"), 0);
        EXPECT_FALSE(PreferenceStore::hasKey("scores"));
        // The checks above read memory, those below read the file, so an undo that reached only
        // one of the two is caught.
        reopen();
        EXPECT_EQ(PreferenceStore::getInt("money"), 500);
        EXPECT_EQ(PreferenceStore::getInt("levelStars2"), 0);
        EXPECT_FALSE(PreferenceStore::hasKey("scores"));
        PreferenceStore::close();
    }
    // The part after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(PreferenceStoreTest, SecondCopyIsRefusedAndWritesNothing) {
    std::optional<Child> holder;
    // emplace builds the Child in place, and reset() further down picks the moment it ends. A
    // temporary Child copied in would run its destructor at once and let the process go too early.
    holder.emplace([&] {
        PreferenceStore::open(path_);
        PreferenceStore::setInt("money", 7);
    });
    ASSERT_EQ(holder->waitForReport(), 'S');
    const std::string before = readBytes(path_);
    // In write-ahead mode a write goes to the -wal file first, so the database file alone would
    // not show that the second copy had written.
    const std::string walBefore = readBytes(path_ + "-wal");

    try {
        PreferenceStore::open(path_);
        ADD_FAILURE() << "second open succeeded";
    } catch (const PreferenceStoreError& e) {
        EXPECT_EQ(std::string(e.what()), "preference store " + path_ + " is in use by another running copy of Skipper");
    }
    EXPECT_FALSE(PreferenceStore::isOpen());
    EXPECT_EQ(readBytes(path_), before);
    EXPECT_EQ(readBytes(path_ + "-wal"), walBefore);
    EXPECT_TRUE(filesAside().empty());

    holder.reset();  // lets it close the store and waits for it
    PreferenceStore::open(path_);
    EXPECT_EQ(PreferenceStore::getInt("money"), 7);
}

// Any other path to the same file is the same save: a link to the file or to a folder on the way,
// a hard link, a roundabout path. The second copy is refused and the first one's values stay.
TEST_F(PreferenceStoreTest, EveryPathToTheSameFileMeetsTheOneCopyLock) {
    fs::create_directory(dir_ / "real");
    const std::string file = (dir_ / "real" / "prefs.sqlite3").string();
    const struct {
        const char* name;
        // Called only after the holder has reported, because the file must exist by then: a hard
        // link cannot be made to a missing file.
        std::function<std::string()> make;  // the second path
    } cases[] = {
        {"a symbolic link to the file",
         [&] {
             fs::create_symlink(file, dir_ / "link.sqlite3");
             return (dir_ / "link.sqlite3").string();
         }},
        {"a relative symbolic link to the file",
         [&] {
             // The system resolves this target from the folder that holds the link, not from the
             // working directory.
             fs::create_symlink("real/prefs.sqlite3", dir_ / "relative.sqlite3");
             return (dir_ / "relative.sqlite3").string();
         }},
        {"a symbolic link to the folder",
         [&] {
             fs::create_directory_symlink(dir_ / "real", dir_ / "folder");
             return (dir_ / "folder" / "prefs.sqlite3").string();
         }},
        {"a hard link",
         [&] {
             // A hard link is a second name for the same file, with nothing in the path to
             // resolve, so comparing resolved paths would take it for a different one.
             fs::create_hard_link(file, dir_ / "hard.sqlite3");
             return (dir_ / "hard.sqlite3").string();
         }},
        {"a roundabout path", [&] { return (dir_ / "real" / ".." / "real" / "." / "prefs.sqlite3").string(); }},
    };
    std::optional<Child> holder;
    holder.emplace([&] {
        PreferenceStore::open(file);
        PreferenceStore::setInt("money", 7);
    });
    ASSERT_EQ(holder->waitForReport(), 'S');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string second = c.make();
        try {
            PreferenceStore::open(second);
            ADD_FAILURE() << "second open succeeded";
            PreferenceStore::close();
        } catch (const PreferenceStoreError& e) {
            EXPECT_NE(std::string(e.what()).find("is in use by another running copy of Skipper"), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(PreferenceStore::isOpen());
    }
    holder.reset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore::open(file);
        EXPECT_EQ(PreferenceStore::getInt("money"), 7);
        PreferenceStore::close();
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Bytes that replace the file, made from a good store where that helps.
struct DamageCase {
    const char* name;
    // Gets the bytes of a closed, sound store and returns what is put in its place. A case that
    // needs no good start, such as Garbage, ignores the argument.
    std::function<std::string(const std::string& goodStore)> damage;
    const char* reasonInLog;
    // gtest finds this by argument-dependent lookup and prints the case's name where it would
    // otherwise dump the raw bytes of the struct.
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

// Overwrites as many bytes as `with` has, so the length stays the same as long as they fit and
// later offsets do not shift. With 00 00 00 07 at offset 60 the big-endian version field reads 7;
// read in the opposite order it would not be reported as "schema version 7".
std::string patched(std::string bytes, size_t offset, std::string_view with) {
    bytes.replace(offset, with.size(), with);
    return bytes;
}

class DamagedStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideUntouchedAndTheStoreStartsEmpty) {
    PreferenceStore::open(path_);
    PreferenceStore::setInt("money", 2000);
    PreferenceStore::close();
    const std::string original = GetParam().damage(readBytes(path_));
    writeBytes(path_, original);
    warnings_.clear();

    PreferenceStore::open(path_);
    EXPECT_FALSE(PreferenceStore::hasKey("money"));
    const auto aside = filesAside();
    ASSERT_EQ(aside.size(), 1u);
    // The store may move the damaged file but not repair or change it, so the content is compared
    // byte for byte.
    EXPECT_EQ(readBytes(aside[0]), original);
    const std::string name = aside[0].filename().string();
    // Only the length is compared, 22 characters up to the last dash of the prefix plus 15 for
    // date and time, so the check does not depend on the clock.
    EXPECT_EQ(name.size(), std::string("prefs.sqlite3.damaged-YYYYMMDD-HHMMSS").size()) << name;
    ASSERT_EQ(warnings_.size(), 1u);
    // The space after the path matters: the moved file's name starts with the same path and goes
    // on with ".damaged-", so without the space this check would pass on the new name alone.
    EXPECT_NE(warnings_[0].find(path_ + " "), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find(aside[0].string()), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find(GetParam().reasonInLog), std::string::npos) << warnings_[0];

    // The fresh store at the original path is ours and keeps what is set.
    PreferenceStore::setInt("money", 5);
    reopen();
    EXPECT_EQ(PreferenceStore::getInt("money"), 5);
    EXPECT_EQ(filesAside().size(), 1u);
}

// Header fields of an SQLite file: user_version at 60, application_id at 68, both big-endian.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"Garbage", [](const std::string&) { return std::string("not a database\0\x01\x02 at all", 24); },
                   "damaged"},
        DamageCase{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }, "damaged"},
        DamageCase{"ForeignApplication",
                   [](const std::string& good) { return patched(good, 68, std::string("\x0F\x0E\x0D\x0C", 4)); },
                   "application id 0x0F0E0D0C"},
        DamageCase{"UnknownSchemaVersion",
                   [](const std::string& good) { return patched(good, 60, std::string("\0\0\0\x07", 4)); },
                   "schema version 7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, DamagedFileTakesItsWriteAheadLogAlong) {
    {
        Child child([&] {
            PreferenceStore::open(path_);
            PreferenceStore::setInt("money", 2000);
        });
        ASSERT_EQ(child.waitForReport(), 'S');
        child.kill();  // leaves the committed set in the -wal file
    }
    const std::string wal = readBytes(path_ + "-wal");
    ASSERT_FALSE(wal.empty());
    // Only the database file is spoilt. SQLite looks for a -wal file by the database's name, so a
    // log left behind would lie next to the fresh store that takes over this path.
    writeBytes(path_, "garbage");

    PreferenceStore::open(path_);
    EXPECT_FALSE(PreferenceStore::hasKey("money"));
    const auto aside = filesAside();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(readBytes(aside[0]), "garbage");
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), wal);
}

TEST_F(PreferenceStoreTest, ValueOutOfRangeSkipsOnlyThatRowAndLeavesTheFile) {
    PreferenceStore::open(path_);
    PreferenceStore::setInt("aaa", 1);
    PreferenceStore::setInt("zzz!!", INT32_MAX);
    PreferenceStore::close();
    // Re-type the record of "zzz!!": a 3-byte key and a 6-byte integer take the same room, which turns
    // "!!" 7F FF FF FF into the value 0x21217FFFFFFF.
    std::string bytes = readBytes(path_);
    // An SQLite record starts with its header: 03 is the header's length, hex 17 is 23 and means a
    // text of (23 - 13) / 2 = 5 bytes, 04 means a 4-byte integer. With key and value that is 3 + 5
    // + 4 = 12 bytes.
    const std::string record = std::string("\x03\x17\x04zzz!!\x7F\xFF\xFF\xFF", 12);
    const size_t at = bytes.find(record);
    ASSERT_NE(at, std::string::npos);
    // Hex 13 is 19, a text of (19 - 13) / 2 = 3 bytes, and 05 is a 6-byte integer. The record is
    // still 3 + 3 + 6 = 12 bytes long, so nothing around it has to move.
    bytes[at + 1] = '\x13';
    bytes[at + 2] = '\x05';
    writeBytes(path_, bytes);
    warnings_.clear();

    PreferenceStore::open(path_);
    EXPECT_EQ(PreferenceStore::getInt("aaa"), 1);
    EXPECT_FALSE(PreferenceStore::hasKey("zzz"));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("\"zzz\""), std::string::npos) << warnings_[0];
    // The warning gives the value in decimal: 0x21217FFFFFFF is 36427765121023, far above the
    // largest 32-bit value, 2147483647.
    EXPECT_NE(warnings_[0].find(std::to_string(0x21217FFFFFFFLL)), std::string::npos) << warnings_[0];
    PreferenceStore::close();
    // The skipped row is still in the file, since opening and closing without a set must change no
    // byte of it.
    EXPECT_EQ(readBytes(path_), bytes);
    EXPECT_TRUE(filesAside().empty());
}

TEST_F(PreferenceStoreTest, UnwritableLocationNamesPathAndReason) {
    // A regular file stands where a folder is needed, which the system refuses with ENOTDIR.
    // Unlike a missing write permission, this also stops a test that runs as root.
    writeBytes(dir_ / "file", "x");
    const std::string inside = (dir_ / "file" / "prefs.sqlite3").string();
    try {
        PreferenceStore::open(inside);
        ADD_FAILURE() << "open succeeded";
    } catch (const PreferenceStoreError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(inside), std::string::npos) << message;
        EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
    }
    EXPECT_FALSE(PreferenceStore::isOpen());
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesMemoryAndFile) {
    PreferenceStore::open(path_);
    PreferenceStore::setInt("money", 1);
    PreferenceStore::setInt("sound", 1);
    PreferenceStore::deleteAll();
    EXPECT_FALSE(PreferenceStore::hasKey("money"));
    // Set after the deletion, so it must survive while the earlier keys go. It holds 0, which is
    // why the last check asks hasKey: getInt would give 0 for an absent key too.
    PreferenceStore::setInt("pause", 0);
    PreferenceStore::flush();
    reopen();
    EXPECT_FALSE(PreferenceStore::hasKey("money"));
    EXPECT_FALSE(PreferenceStore::hasKey("sound"));
    EXPECT_TRUE(PreferenceStore::hasKey("pause"));
}

TEST_F(PreferenceStoreTest, WithoutAStoreValuesLiveInMemoryWithOneWarning) {
    ASSERT_FALSE(PreferenceStore::isOpen());
    PreferenceStore::setInt("money", 3);
    EXPECT_EQ(PreferenceStore::getInt("money"), 3);
    EXPECT_TRUE(PreferenceStore::hasKey("money"));
    PreferenceStore::deleteAll();
    PreferenceStore::flush();
    // The five calls above, from setInt to flush, share this one warning.
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(PreferenceStore::path().empty());

    PreferenceStore::openInMemory();
    EXPECT_TRUE(PreferenceStore::isOpen());
    EXPECT_TRUE(PreferenceStore::path().empty());
    PreferenceStore::setInt("money", 4);
    EXPECT_EQ(PreferenceStore::getInt("money"), 4);
    // Opening in memory again starts from nothing, so the 4 set before is gone.
    PreferenceStore::openInMemory();
    EXPECT_FALSE(PreferenceStore::hasKey("money"));
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PreferenceStoreTest, AWriteWaitsOutABriefLockOfAnotherProgram) {
    PreferenceStore::open(path_);
    PreferenceStore::setInt("money", 1);
    // Taken before the thread starts, so the lock is in place first. It lasts about 200 ms, and a
    // store that gave up at once would log an error for the set below.
    auto lock = std::make_unique<skipper::test::WriteLock>(path_);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        lock->release();
    });
    PreferenceStore::setInt("money", 2350);
    releaser.join();
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    PreferenceStore::flush();
    reopen();
    EXPECT_EQ(PreferenceStore::getInt("money"), 2350);
}

// A write that cannot reach the file: the game goes on with the value, the error names file and
// cause once, and everything is written when the fault is gone.
struct WriteFault {
    const char* name;
    const char* cause;
    // The fault lasts as long as the returned pointer. A shared_ptr<void> made from a typed one
    // keeps the right destructor, so dropping it ends either kind of fault.
    std::function<std::shared_ptr<void>(const std::string& path)> start;
    friend void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.name; }
};

class FailingWriteTest : public PreferenceStoreTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(FailingWriteTest, KeepsTheValueReportsTheCauseAndWritesItLater) {
    PreferenceStore::open(path_);
    PreferenceStore::setInt("levelCurrent", 3);
    std::shared_ptr<void> fault = GetParam().start(path_);

    PreferenceStore::setInt("money", 2350);  // returns: the game's operation goes on
    PreferenceStore::setInt("scores", 120);
    // The deletion drops levelCurrent, scores and the 2350, and 2700 comes after it. What is
    // written later must be this end state, so replaying only the sets would bring back scores.
    PreferenceStore::deleteAll();
    PreferenceStore::setInt("money", 2700);
    EXPECT_EQ(PreferenceStore::getInt("money"), 2700);
    EXPECT_FALSE(PreferenceStore::hasKey("levelCurrent"));
    ASSERT_EQ(errors_.size(), 1u);  // once, not for every write while the fault lasts
    EXPECT_NE(errors_[0].find(path_ + ": saving key \"money\" failed: " + GetParam().cause), std::string::npos)
        << errors_[0];
    try {
        PreferenceStore::flush();
        ADD_FAILURE() << "flush succeeded";
    } catch (const PreferenceStoreError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path_), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().cause), std::string::npos) << message;
        // SQLite may roll a failed transaction back by itself. A ROLLBACK sent after that fails
        // with "cannot rollback", and reporting that message would hide the real cause.
        EXPECT_EQ(message.find("cannot rollback"), std::string::npos) << message;
    }

    fault.reset();
    PreferenceStore::setInt("sound", 1);  // the next change writes everything
    PreferenceStore::close();
    // Still the one error: the failed flush threw its cause and did not log it, and by the time of
    // the close the values had been written.
    EXPECT_EQ(errors_.size(), 1u) << errors_.back();
    PreferenceStore::open(path_);
    EXPECT_EQ(PreferenceStore::getInt("money"), 2700);
    EXPECT_EQ(PreferenceStore::getInt("sound"), 1);
    EXPECT_FALSE(PreferenceStore::hasKey("scores"));
    EXPECT_FALSE(PreferenceStore::hasKey("levelCurrent"));
}

TEST_P(FailingWriteTest, AtCloseTheLossNamesTheRealCause) {
    PreferenceStore::open(path_);
    PreferenceStore::setInt("levelCurrent", 3);
    {
        std::shared_ptr<void> fault = GetParam().start(path_);
        PreferenceStore::setInt("money", 2350);
        // The fault outlives this call, so the last attempt to write fails as well. The error at
        // index 0 comes from the set, the one at index 1 from here.
        PreferenceStore::close();
    }
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[1].find(path_), std::string::npos) << errors_[1];
    EXPECT_NE(errors_[1].find(GetParam().cause), std::string::npos) << errors_[1];
    EXPECT_NE(errors_[1].find("lost"), std::string::npos) << errors_[1];
    EXPECT_EQ(errors_[1].find("cannot rollback"), std::string::npos) << errors_[1];
    PreferenceStore::open(path_);
    EXPECT_EQ(PreferenceStore::getInt("levelCurrent"), 3);  // what was written stays
}

// A group that cannot reach the file is kept whole in memory and written whole once it can be.
TEST_P(FailingWriteTest, AGroupThatCannotBeWrittenIsKeptWholeAndWrittenLater) {
    PreferenceStore::open(path_);
    PreferenceStore::setInt("money", 2000);
    {
        std::shared_ptr<void> fault = GetParam().start(path_);
        {
            // The group ends with this scope, so the write is tried and fails there; the values
            // must stay readable afterwards, and the one error names both keys.
            PreferenceTransaction purchase;
            PreferenceStore::setInt("helicopterbought_1", 1);
            PreferenceStore::setInt("money", 500);
        }
        EXPECT_EQ(PreferenceStore::getInt("money"), 500);
        EXPECT_TRUE(PreferenceStore::hasKey("helicopterbought_1"));
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(
                      path_ + ": saving keys \"helicopterbought_1\", \"money\" together failed: " + GetParam().cause),
                  std::string::npos)
            << errors_[0];
        {
            PreferenceTransaction win;  // a later group while the fault lasts
            // Replaces the 500 that is still waiting to be written, so 850 is what the file must
            // end with.
            PreferenceStore::setInt("money", 850);
            PreferenceStore::setInt("levelStars1", 2);
        }
        EXPECT_EQ(errors_.size(), 1u) << errors_.back();
    }
    {
        PreferenceTransaction next;  // the next group carries everything
        PreferenceStore::setInt("sound", 1);
    }
    reopen();
    EXPECT_EQ(PreferenceStore::getInt("money"), 850);
    EXPECT_TRUE(PreferenceStore::hasKey("helicopterbought_1"));
    EXPECT_EQ(PreferenceStore::getInt("levelStars1"), 2);
    EXPECT_EQ(PreferenceStore::getInt("sound"), 1);
    EXPECT_EQ(errors_.size(), 1u) << errors_.back();
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingWriteTest,
                         ::testing::Values(WriteFault{"FilesCannotGrow", "disk I/O error",
                                                      [](const std::string& path) {
                                                          return std::make_shared<skipper::test::FileSizeLimit>(path);
                                                      }},
                                           WriteFault{"LockedByAnotherProgram", "database is locked",
                                                      [](const std::string& path) {
                                                          return std::make_shared<skipper::test::WriteLock>(path);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A writer in rollback-journal mode killed mid-transaction, with part of its change already in
// the file: SQLite restores the file from the journal, so nothing is damaged and nothing is lost.
TEST_F(PreferenceStoreTest, AHotJournalIsRolledBackNotMovedAside) {
    PreferenceStore::open(path_);
    PreferenceStore::setInt("money", 2000);
    PreferenceStore::setInt("levelStars2", 3);
    PreferenceStore::close();
    {
        Child child([&] {
            // Uses SQLite directly so that the transaction can be left half done; the connection
            // is still open when the kill comes.
            sqlite3* db = nullptr;
            sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
            // A small cache makes the transaction spill its pages into the file before it commits.
            const std::string sql =
                "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN; UPDATE prefs SET value = 1 WHERE key = "
                "'money';"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO prefs SELECT printf('filler%05d-%s', i, hex(randomblob(40))), i FROM n;";
            // The batch has a BEGIN and no COMMIT, so the transaction is open on success. The 3000
            // keys of 12 + 80 = 92 characters come to about 276 KB, far more than a cache of two
            // pages holds.
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw std::runtime_error("write");
        });
        ASSERT_EQ(child.waitForReport(), 'S');
        child.kill();
    }
    // Guards the setup: without a journal there is nothing to roll back, and the checks below
    // would prove nothing.
    ASSERT_TRUE(fs::exists(path_ + "-journal"));
    warnings_.clear();

    PreferenceStore::open(path_);
    // Reading 1 here would mean that the unfinished UPDATE was taken as committed.
    EXPECT_EQ(PreferenceStore::getInt("money"), 2000);
    EXPECT_EQ(PreferenceStore::getInt("levelStars2"), 3);
    EXPECT_TRUE(filesAside().empty());
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    PreferenceStore::setInt("money", 2350);
    reopen();
    EXPECT_EQ(PreferenceStore::getInt("money"), 2350);
}

TEST(PreferenceStoreDefaultPath, FollowsXdgDataHomeElseHome) {
    struct Case {
        // An empty optional stands for a variable that is not set, a separate case from one set to
        // the empty string.
        std::optional<std::string> dataHome;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/data", "/data/skipper/prefs.sqlite3"},
        {std::nullopt, "/home/pat/.local/share/skipper/prefs.sqlite3"},
        {"", "/home/pat/.local/share/skipper/prefs.sqlite3"},
        {"relative/data", "/home/pat/.local/share/skipper/prefs.sqlite3"},  // relative values are ignored
    };
    // Returns a copy, because the pointer from getenv may stop being valid once setenv changes the
    // variable.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
    };
    const auto home = saved("HOME"), dataHome = saved("XDG_DATA_HOME");
    ::setenv("HOME", "/home/pat", 1);
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(PreferenceStore::defaultPath(), c.expected) << c.dataHome.value_or("(unset)");
    }
    // The environment belongs to the whole process, so later tests need the real values back.
    // EXPECT_EQ does not leave the function when it fails, so these lines run then too.
    restore("HOME", home);
    restore("XDG_DATA_HOME", dataHome);
}

}  // namespace
