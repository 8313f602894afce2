#include "engine/prefs/PreferenceStore.h"

#include "engine/core/FileIdentity.h"
#include "engine/core/Log.h"
#include "engine/prefs/StoreFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace skipper {

namespace {

using Values = StoreFile::Values;
using Verdict = StoreFile::Verdict;

[[noreturn]] void fail(const std::string& message) { StoreFile::fail(message); }
std::string quotedKey(std::string_view key) { return StoreFile::quotedKey(key); }

}  // namespace

struct PreferenceStore::Impl {
    std::string path;  // empty: memory only
    Values values;
    Database db;
    Statement upsert;
    Statement removeAll;
    int lockFd = -1;
    int fileLockFd = -1;
    // The file could be read but not written at start (a full disk): the store runs from memory
    // and tries to start writing again before each write, flush and close.
    bool waitingForRoom = false;
    bool setUpPending = false;
    bool dirty = false;                                 // memory holds writes that did not reach the file
    std::string cause;                                  // SQLite's message for the latest failure
    bool warned = false;                                // the stand-in has said it keeps nothing
    std::set<std::string, std::less<>> outOfRangeSaid;  // "key=value" already warned about

    // An open group of writes (PreferenceTransaction): memory as it was when it began, and what
    // it has changed since, for one commit at its end.
    struct Group {
        int depth = 0;
        bool failed = false;  // a scope of it ended by an exception: the whole group is undone
        Values before;
        std::set<std::string, std::less<>> keys;  // keys set in the group
        bool cleared = false;                     // deleteAll() ran in the group
    } group;

    // The process-wide current store, and the stand-in used while none is open so game code never checks.
    static std::unique_ptr<Impl>& opened() {
        static std::unique_ptr<Impl> store;
        return store;
    }
    static std::unique_ptr<Impl>& standIn() {
        static std::unique_ptr<Impl> store = std::make_unique<Impl>();
        return store;
    }
    static void resetStandIn() { standIn() = std::make_unique<Impl>(); }

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        upsert.reset();
        removeAll.reset();
        db.reset();
        // Closing the descriptor, never LOCK_UN: a forked child shares the lock and must not drop it.
        if (lockFd >= 0) ::close(lockFd);
        if (fileLockFd >= 0) ::close(fileLockFd);
    }

    std::string error(const std::string& doing) const { return error(doing, sqlite3_errmsg(db.get())); }
    std::string error(const std::string& doing, const std::string& cause) const {
        return "preference store " + path + ": " + doing + " failed: " + cause;
    }

    // Each returns false with `cause` set to SQLite's message at the point of failure (a later
    // ROLLBACK would replace it with its own).
    bool exec(const char* sql) {
        if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        cause = sqlite3_errmsg(db.get());
        return false;
    }

    bool run(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) cause = sqlite3_errmsg(db.get());
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    bool write(std::string_view key, int32_t value) {
        // A null pointer would bind SQL NULL; the empty key is a key like any other.
        sqlite3_bind_text64(upsert.get(), 1, key.data() ? key.data() : "", key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_int(upsert.get(), 2, value);
        return run(upsert.get());
    }

    // Writes `keys` (their values in memory) in one transaction, emptying the table first if asked.
    template <class Keys>
    bool writeTogether(bool clearFirst, const Keys& keys) {
        if (!exec("BEGIN IMMEDIATE")) return false;
        bool ok = !clearFirst || run(removeAll.get());
        for (auto it = keys.begin(); ok && it != keys.end(); ++it) {
            const std::string& key = keyOf(*it);
            if (auto found = values.find(key); found != values.end()) ok = write(found->first, found->second);
        }
        if (ok && exec("COMMIT")) return true;
        const std::string failure = cause;
        // SQLite may have rolled back already (a full disk does); then this fails, harmlessly.
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        cause = failure;
        return false;
    }
    static const std::string& keyOf(const std::string& key) { return key; }
    static const std::string& keyOf(const Values::value_type& row) { return row.first; }

    // Writes the whole of memory in one transaction, after an earlier write failed.
    bool rewrite() {
        if (!writeTogether(true, values)) return false;
        dirty = false;
        return true;
    }

    // The end of the outermost scope of a group: undone whole, or written in one commit.
    void endGroup() {
        Group ended = std::move(group);
        group = Group{};
        if (ended.failed) {
            values = std::move(ended.before);
            return;
        }
        if ((ended.keys.empty() && !ended.cleared) || !connected()) return;
        if (dirty) {
            retry();  // carries the group too
        } else if (!writeTogether(ended.cleared, ended.keys)) {
            std::string doing = ended.cleared ? "deleting all preferences and saving" : "saving";
            doing += ended.keys.size() == 1 ? " key" : " keys";
            const char* separator = " ";
            for (const std::string& key : ended.keys) {
                doing += separator + quotedKey(key);
                separator = ", ";
            }
            if (ended.keys.empty()) doing = "deleting all preferences";
            keepUnsaved(doing + " together");
        }
    }

    // After a write that did not reach the file (`doing` failed with `cause`): memory keeps the
    // value, and every later write, flush() and close() writes all of memory again. Logged once
    // until a write gets through, so a lasting fault does not flood the log.
    void keepUnsaved(const std::string& doing) {
        if (!dirty)
            Log::error(error(doing, cause) + "; kept in memory and written again with the next change, flush or close");
        dirty = true;
    }
    // Writes all of memory again after a failure; true once it is on disk.
    bool retry() {
        if (!rewrite()) return false;
        Log::info("preference store " + path + ": the progress kept in memory is written now");
        return true;
    }

    // One copy of the game per save, whatever path each was given: the lock file sits beside the
    // file's resolved path (symbolic links of the file and its folders followed), and the file
    // itself is locked too, as a hard link is the same file under another name.
    void lock() {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            fail("cannot open preference store " + path + ": it is not a regular file");
        const std::string lockPath = FileIdentity::resolved(path) + ".lock";
        lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0)
            fail("cannot open preference store " + path + ": cannot create " + lockPath + ": " + std::strerror(errno));
        exclusive(lockFd, lockPath);
        lockFile();
    }

    // Locks the file at `path`, made empty if it is not there (SQLite takes an empty file for a new
    // database). Again after a damaged file went aside: the lock went with it.
    void lockFile() {
        // Never while SQLite has the file open: closing another descriptor of it drops SQLite's locks.
        if (fileLockFd >= 0) ::close(fileLockFd);
        fileLockFd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (fileLockFd < 0) fail("cannot open preference store " + path + ": " + std::strerror(errno));
        exclusive(fileLockFd, path);
    }

    void exclusive(int fd, const std::string& what) const {
        int rc;
        while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
        if (rc == 0) return;
        if (errno == EWOULDBLOCK) fail("preference store " + path + " is in use by another running copy of Skipper");
        fail("cannot open preference store " + path + ": cannot lock " + what + ": " + std::strerror(errno));
    }

    void openDatabase(bool setUp) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK)
            fail("cannot open preference store " + path + ": " + (db ? sqlite3_errmsg(db.get()) : "out of memory"));
        if (sqlite3_db_readonly(db.get(), "main") == 1)
            fail("cannot open preference store " + path + ": the file is read-only");
        // Another program (a backup, the sqlite3 shell) may hold the write lock for a moment.
        sqlite3_busy_timeout(db.get(), StoreFile::kBusyTimeoutMs);

        if (queryTextOrFail("PRAGMA journal_mode = WAL") != "wal")
            Log::warning("preference store " + path + ": write-ahead log unavailable, using a rollback journal");
        // With WAL, FULL syncs the log at every commit: a set survives a crash once it returns.
        if (!exec("PRAGMA synchronous = FULL")) fail(error("setting synchronous mode"));
        if (setUp) {
            const std::string sql = std::string("BEGIN IMMEDIATE; ") + StoreFile::kCreateTable +
                                    "; PRAGMA application_id = " + std::to_string(StoreFile::kApplicationId) +
                                    "; PRAGMA user_version = " + std::to_string(StoreFile::kSchemaVersion) +
                                    "; COMMIT;";
            if (!exec(sql.c_str())) {
                const std::string message = error("creating the table");
                exec("ROLLBACK");
                fail(message);
            }
        }
        upsert = prepareOrFail("INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)");
        removeAll = prepareOrFail("DELETE FROM prefs");
    }

    // Why the file could not grow, in the player's words; empty when the failure was another.
    std::string noRoom() const {
        const int err = db ? sqlite3_system_errno(db.get()) : 0;
        const std::string folder = fs::path(path).parent_path().string();
        if (err == ENOSPC || StoreFile::diskFull(path)) return "the disk holding " + folder + " is full";
        if (err == EDQUOT) return "the disk quota for " + folder + " is used up";
        if (err == EFBIG) return std::string("the file may grow no larger (") + std::strerror(EFBIG) + ")";
        return {};
    }

    // True once the file is open for writing; a store waiting for room tries again here.
    bool connected() {
        if (db) return true;
        if (!waitingForRoom) return false;
        try {
            openDatabase(setUpPending);
        } catch (const PreferenceStoreError& e) {
            cause = noRoom();
            if (cause.empty()) cause = e.what();
            disconnect();
            return false;
        }
        waitingForRoom = false;
        return true;
    }

    void disconnect() {
        upsert.reset();
        removeAll.reset();
        db.reset();
    }

    Statement prepareOrFail(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            fail(error("preparing a statement"));
        return Statement(s);
    }

    std::string queryTextOrFail(const char* sql) {
        Statement s = prepareOrFail(sql);
        if (sqlite3_step(s.get()) != SQLITE_ROW) fail(error(sql));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        return text ? text : "";
    }
};

PreferenceStore::Impl& PreferenceStore::current() {
    if (auto& store = Impl::opened()) return *store;
    Impl& standIn = *Impl::standIn();
    if (!standIn.warned) {
        standIn.warned = true;
        Log::warning("no preference store is open; values are kept in memory only and will not be saved");
    }
    return standIn;
}

std::string PreferenceStore::defaultPath() {
    fs::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {  // relative values are to be ignored
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || !*home) fail("cannot find a home folder for the preference store; set HOME or XDG_DATA_HOME");
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "skipper" / "prefs.sqlite3").string();
}

void PreferenceStore::open(const std::string& path) {
    close();
    if (path.empty()) fail("cannot open preference store: the path is empty");

    auto store = std::make_unique<Impl>();
    store->path = fs::absolute(path).lexically_normal().string();
    const fs::path folder = fs::path(store->path).parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        fail("cannot open preference store " + store->path + ": cannot create folder " + folder.string() + ": " +
             ec.message());

    // Lock before looking at the file: another copy of the game may be writing it.
    store->lock();
    Verdict found = StoreFile::examine(store->path);
    if (found.kind == Verdict::Damaged || found.kind == Verdict::Foreign) {
        const std::string aside = StoreFile::moveAside(store->path);
        const char* what = found.kind == Verdict::Damaged ? " is damaged (" : " is not a Skipper preference store (";
        Log::warning("preference store " + store->path + what + found.reason + "); moved it to " + aside +
                     " and starting with an empty store");
        store->lockFile();
    }
    try {
        store->openDatabase(found.kind != Verdict::Ours);
    } catch (const PreferenceStoreError&) {
        // Progress that can be read is played with even when the disk has no room to write it.
        const std::string why = store->noRoom();
        if (why.empty()) throw;
        store->disconnect();
        store->waitingForRoom = true;
        store->setUpPending = found.kind != Verdict::Ours;
        store->dirty = true;
        store->cause = why;
        Log::error("preference store " + store->path + ": cannot start writing: " + why +
                   "; the progress is kept in memory and written when there is room");
    }
    store->values = std::move(found.values);

    Impl::opened() = std::move(store);
    Impl::resetStandIn();
}

void PreferenceStore::openInMemory() {
    close();
    Impl::opened() = std::make_unique<Impl>();
    Impl::resetStandIn();
}

void PreferenceStore::close() {
    auto& store = Impl::opened();
    // A group still open belongs to an operation that never finished: none of it is kept.
    if (store && store->group.depth > 0) store->values = std::move(store->group.before);
    if (store && store->dirty && (store->db || store->waitingForRoom) && !(store->connected() && store->retry()))
        Log::error(store->error("saving preferences at close", store->cause) + "; the latest changes are lost");
    store.reset();
    Impl::resetStandIn();
}

bool PreferenceStore::isOpen() { return Impl::opened() != nullptr; }

const std::string& PreferenceStore::path() {
    static const std::string none;
    return Impl::opened() ? Impl::opened()->path : none;
}

int32_t PreferenceStore::getInt(std::string_view key) {
    const Impl& store = current();
    auto it = store.values.find(key);
    return it == store.values.end() ? 0 : it->second;
}

int32_t PreferenceStore::getIntWithin(std::string_view key, int32_t lo, int32_t hi) {
    Impl& store = current();
    const int32_t value = getInt(key);
    if (value >= lo && value <= hi) return value;
    const int32_t nearest = value < lo ? lo : hi;
    std::string said = std::string(key) + '=' + std::to_string(value);
    if (store.outOfRangeSaid.insert(said).second)
        Log::warning("preference store " + (store.path.empty() ? std::string("(in memory)") : store.path) + ": key " +
                     quotedKey(key) + " holds " + std::to_string(value) + ", outside " + std::to_string(lo) + " to " +
                     std::to_string(hi) + "; read as " + std::to_string(nearest));
    return nearest;
}

void PreferenceStore::setInt(std::string_view key, int32_t value) {
    Impl& store = current();
    auto it = store.values.find(key);
    if (it != store.values.end()) {
        if (it->second == value && !store.dirty) return;  // already on disk
        it->second = value;
    } else {
        store.values.emplace(std::string(key), value);
    }
    if (store.group.depth > 0) {
        store.group.keys.emplace(key);
        return;
    }
    if (!store.connected()) return;
    if (store.dirty) {
        store.retry();  // carries this value too
    } else if (!store.write(key, value)) {
        store.keepUnsaved("saving key " + quotedKey(key));
    }
}

bool PreferenceStore::hasKey(std::string_view key) {
    const Impl& store = current();
    return store.values.find(key) != store.values.end();
}

void PreferenceStore::flush() {
    Impl& store = current();
    if (store.group.depth > 0) return;  // the group's commit is the durable point
    if (store.dirty && (store.db || store.waitingForRoom) && !(store.connected() && store.retry()))
        fail(store.error("saving preferences", store.cause) + "; the latest changes are only in memory");
}

void PreferenceStore::deleteAll() {
    Impl& store = current();
    store.values.clear();
    if (store.group.depth > 0) {
        store.group.keys.clear();
        store.group.cleared = true;
        return;
    }
    if (!store.connected()) return;
    if (store.dirty) {
        store.retry();
    } else if (!store.run(store.removeAll.get())) {
        store.keepUnsaved("deleting all preferences");
    }
}

void PreferenceStore::beginGroup() {
    Impl& store = current();
    if (store.group.depth++ == 0) store.group.before = store.values;
}

void PreferenceStore::endGroup(bool succeeded) noexcept {
    // The store may have been closed or replaced inside the scope; its group went with it.
    Impl& store = current();
    if (store.group.depth == 0) return;
    if (!succeeded) store.group.failed = true;
    if (--store.group.depth > 0) return;
    try {
        store.endGroup();
    } catch (const std::exception& e) {  // no memory for a log line or a copy: the group is lost
        Log::error("preference store " + store.path + ": a group of changes could not be saved: " + e.what());
    }
}

}  // namespace skipper
