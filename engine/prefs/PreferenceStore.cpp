#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace skipper {

namespace {

// "SKPR" in the file header, so another program's SQLite file is never taken for ours.
constexpr int32_t kApplicationId = 0x534B5052;
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE BINARY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
// A WITHOUT ROWID table keeps its primary key in this implicit index.
constexpr const char* kPrimaryKeyIndex = "sqlite_autoindex_prefs_1";
// Files that belong to a database and must move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
// How long a write waits for another program's lock on the file before it counts as failed.
constexpr int kBusyTimeoutMs = 1000;

using Values = std::map<std::string, int32_t, std::less<>>;

[[noreturn]] void fail(const std::string& message) { throw PreferenceStoreError(message); }

// Keys may hold anything; quote them so a log line stays one readable line.
std::string quotedKey(std::string_view key) {
    std::string out = "\"";
    for (unsigned char c : key) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Thrown while examining a file when SQLite cannot read it; its error code says whether that is damage.
struct Unreadable {
    std::string reason;
};

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        throw Unreadable{sqlite3_errmsg(db)};
    return Statement(s);
}

// Runs a query of one integer (or text) result on the read-only connection.
int64_t queryInt(sqlite3* db, const char* sql) {
    Statement s = prepare(db, sql);
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) throw Unreadable{sqlite3_errmsg(db)};
    return sqlite3_column_int64(s.get(), 0);
}

std::string queryText(sqlite3* db, const char* sql) {
    Statement s = prepare(db, sql);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) throw Unreadable{sqlite3_errmsg(db)};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    return text ? std::string(text, size_t(sqlite3_column_bytes(s.get(), 0))) : std::string();
}

struct Verdict {
    enum Kind { New, Ours, Damaged, Foreign } kind = New;
    std::string reason;       // why Damaged or Foreign
    Values values;            // rows of our own file
    bool hotJournal = false;  // Damaged only because a rollback journal waits to be replayed
};

bool startsWithSqliteMagic(const std::string& path) {
    static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating zero, as in the header
    char header[16] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(header, sizeof header) && std::memcmp(header, kMagic, sizeof header) == 0;
}

// Errors that say the file itself is bad, rather than the disk, the permissions or another program.
bool meansDamage(sqlite3* db) {
    if (sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK) return true;
    const int code = sqlite3_errcode(db);
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

Verdict damaged(sqlite3* db) {
    // A hot journal: a writer in rollback mode died mid-write. A read-only connection cannot replay it.
    if (sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
        return {Verdict::Damaged, "left unfinished by a crashed writer", {}, true};
    return {Verdict::Damaged, sqlite3_errmsg(db), {}};
}

// Lets SQLite roll a hot journal back, as any writer opening the file would: the file returns to
// its state before the interrupted transaction and the journal goes. False if that failed.
bool replayHotJournal(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK || !db) return false;
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Reads the file on a read-only connection, so nothing in a damaged or foreign file (its WAL, a
// hot journal) is replayed or checkpointed before it is moved aside.
Verdict examineFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) fail("cannot open preference store " + path + ": " + ec.message());
    if (status.type() != fs::file_type::regular)
        fail("cannot open preference store " + path + ": it is not a regular file");
    const auto size = fs::file_size(path, ec);
    if (ec) fail("cannot open preference store " + path + ": " + ec.message());
    if (size > 0 && !startsWithSqliteMagic(path)) return {Verdict::Damaged, "not an SQLite database", {}};

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (!db) fail("cannot open preference store " + path + ": out of memory");
    if (rc != SQLITE_OK) {
        if (meansDamage(db.get())) return damaged(db.get());
        fail("cannot open preference store " + path + ": " + sqlite3_errmsg(db.get()));
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), 2000);

    try {
        const std::string check = queryText(db.get(), "PRAGMA quick_check");
        if (check != "ok") return {Verdict::Damaged, "integrity check failed: " + check, {}};

        const int64_t applicationId = queryInt(db.get(), "PRAGMA application_id");
        const int64_t version = queryInt(db.get(), "PRAGMA user_version");
        const int64_t objects = queryInt(db.get(), "SELECT count(*) FROM sqlite_schema");
        if (applicationId == 0 && version == 0 && objects == 0) return {};  // created but never set up
        if (applicationId != kApplicationId) {
            char id[16];
            std::snprintf(id, sizeof id, "0x%08llX", static_cast<unsigned long long>(uint32_t(applicationId)));
            return {Verdict::Foreign, std::string("application id ") + id, {}};
        }
        if (version != kSchemaVersion) return {Verdict::Foreign, "schema version " + std::to_string(version), {}};
        if (queryText(db.get(), "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'") !=
            kCreateTable)
            return {Verdict::Foreign, "unexpected prefs table", {}};
        const std::string others =
            std::string("SELECT count(*) FROM sqlite_schema WHERE name NOT IN ('prefs', '") + kPrimaryKeyIndex + "')";
        if (queryInt(db.get(), others.c_str()) != 0) return {Verdict::Foreign, "unexpected schema objects", {}};

        Verdict result{Verdict::Ours, {}, {}};
        Statement rows = prepare(db.get(), "SELECT key, value FROM prefs");
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = rows.get();
            // Types first: reading a column converts it.
            const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
            const bool integerValue = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
            if (!textKey) {
                Log::warning("preference store " + path + ": skipped a row whose key is not text");
                continue;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            std::string key(text ? text : "", size_t(sqlite3_column_bytes(row, 0)));
            if (!integerValue) {
                Log::warning("preference store " + path + ": skipped key " + quotedKey(key) +
                             ": its value is not an integer");
                continue;
            }
            const int64_t value = sqlite3_column_int64(row, 1);
            if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
                Log::warning("preference store " + path + ": skipped key " + quotedKey(key) + ": value " +
                             std::to_string(value) + " is out of 32-bit range");
                continue;
            }
            result.values.emplace(std::move(key), int32_t(value));
        }
        if (rc != SQLITE_DONE) throw Unreadable{sqlite3_errmsg(db.get())};
        return result;
    } catch (const Unreadable& e) {
        if (meansDamage(db.get())) return damaged(db.get());
        if (sqlite3_errcode(db.get()) == SQLITE_BUSY)
            fail("cannot open preference store " + path + ": it is locked by another program");
        fail("cannot open preference store " + path + ": " + e.reason);
    }
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

Verdict examine(const std::string& path) {
    bool hadSidecar[std::size(kSidecars)];
    for (size_t i = 0; i < std::size(kSidecars); ++i) hadSidecar[i] = exists(path + kSidecars[i]);
    Verdict found = examineFile(path);
    // Only what is still damaged after SQLite's own recovery goes aside.
    if (found.hotJournal && replayHotJournal(path)) found = examineFile(path);
    // Examining a WAL file makes an empty -wal and a -shm; they are ours, not part of what is moved aside.
    if (found.kind == Verdict::Damaged || found.kind == Verdict::Foreign)
        for (size_t i = 0; i < std::size(kSidecars); ++i)
            if (!hadSidecar[i]) ::unlink((path + kSidecars[i]).c_str());
    return found;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves the file and its sidecars to NAME.damaged-TIMESTAMP, all or nothing: a WAL left behind
// would be replayed into (or deleted by) the fresh store.
std::string moveAside(const std::string& path) {
    const std::string stem = path + ".damaged-" + timestamp();
    std::string target = stem;
    auto taken = [](const std::string& base) {
        if (exists(base)) return true;
        for (const char* sidecar : kSidecars)
            if (exists(base + sidecar)) return true;
        return false;
    };
    for (int n = 2; taken(target); ++n) target = stem + "-" + std::to_string(n);

    std::vector<std::string> moved;
    auto undo = [&] {
        for (const std::string& suffix : moved) ::rename((target + suffix).c_str(), (path + suffix).c_str());
    };
    std::vector<std::string> suffixes{""};
    for (const char* sidecar : kSidecars)
        if (exists(path + sidecar)) suffixes.push_back(sidecar);
    for (const std::string& suffix : suffixes) {
        if (::rename((path + suffix).c_str(), (target + suffix).c_str()) != 0) {
            const std::string reason = std::strerror(errno);
            undo();
            fail("cannot move preference store " + path + suffix + " aside to " + target + suffix + ": " + reason);
        }
        moved.push_back(suffix);
    }
    return target;
}

}  // namespace

struct PreferenceStore::Impl {
    std::string path;  // empty: memory only
    Values values;
    Database db;
    Statement upsert;
    Statement removeAll;
    int lockFd = -1;
    bool dirty = false;   // memory holds writes that did not reach the file
    std::string cause;    // SQLite's message for the latest failure
    bool warned = false;  // the stand-in has said it keeps nothing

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

    // Writes the whole of memory in one transaction, after an earlier write failed.
    bool rewrite() {
        if (!exec("BEGIN IMMEDIATE")) return false;
        bool ok = run(removeAll.get());
        for (auto it = values.begin(); ok && it != values.end(); ++it) ok = write(it->first, it->second);
        if (ok && exec("COMMIT")) {
            dirty = false;
            return true;
        }
        const std::string failure = cause;
        // SQLite may have rolled back already (a full disk does); then this fails, harmlessly.
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        cause = failure;
        return false;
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

    void lock() {
        const std::string lockPath = path + ".lock";
        lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0)
            fail("cannot open preference store " + path + ": cannot create " + lockPath + ": " + std::strerror(errno));
        int rc;
        while ((rc = ::flock(lockFd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
        if (rc != 0) {
            if (errno == EWOULDBLOCK)
                fail("preference store " + path + " is in use by another running copy of Skipper");
            fail("cannot open preference store " + path + ": cannot lock " + lockPath + ": " + std::strerror(errno));
        }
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
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

#ifndef __EMSCRIPTEN__  // the browser build's SQLite has no write-ahead log (it needs shared memory)
        if (queryTextOrFail("PRAGMA journal_mode = WAL") != "wal")
            Log::warning("preference store " + path + ": write-ahead log unavailable, using a rollback journal");
#endif
        // With WAL, FULL syncs the log at every commit: a set survives a crash once it returns.
        if (!exec("PRAGMA synchronous = FULL")) fail(error("setting synchronous mode"));
        if (setUp) {
            const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                    "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                    "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
            if (!exec(sql.c_str())) {
                const std::string message = error("creating the table");
                exec("ROLLBACK");
                fail(message);
            }
        }
        upsert = prepareOrFail("INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)");
        removeAll = prepareOrFail("DELETE FROM prefs");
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
    Verdict found = examine(store->path);
    if (found.kind == Verdict::Damaged || found.kind == Verdict::Foreign) {
        const std::string aside = moveAside(store->path);
        const char* what = found.kind == Verdict::Damaged ? " is damaged (" : " is not a Skipper preference store (";
        Log::warning("preference store " + store->path + what + found.reason + "); moved it to " + aside +
                     " and starting with an empty store");
    }
    store->openDatabase(found.kind != Verdict::Ours);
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
    if (store && store->db && store->dirty && !store->retry())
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

void PreferenceStore::setInt(std::string_view key, int32_t value) {
    Impl& store = current();
    auto it = store.values.find(key);
    if (it != store.values.end()) {
        if (it->second == value && !store.dirty) return;  // already on disk
        it->second = value;
    } else {
        store.values.emplace(std::string(key), value);
    }
    if (!store.db) return;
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
    if (store.db && store.dirty && !store.retry())
        fail(store.error("saving preferences", store.cause) + "; the latest changes are only in memory");
}

void PreferenceStore::deleteAll() {
    Impl& store = current();
    store.values.clear();
    if (!store.db) return;
    if (store.dirty) {
        store.retry();
    } else if (!store.run(store.removeAll.get())) {
        store.keepUnsaved("deleting all preferences");
    }
}

}  // namespace skipper
