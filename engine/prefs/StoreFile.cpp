#include "engine/prefs/StoreFile.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace skipper {

void StoreFile::fail(const std::string& message) { throw PreferenceStoreError(message); }

std::string StoreFile::quotedKey(std::string_view key) {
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

namespace {

using Verdict = StoreFile::Verdict;
[[noreturn]] void fail(const std::string& message) { StoreFile::fail(message); }

// A WITHOUT ROWID table keeps its primary key in this implicit index.
constexpr const char* kPrimaryKeyIndex = "sqlite_autoindex_prefs_1";
// Files that belong to a database and must move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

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
    sqlite3_busy_timeout(db.get(), StoreFile::kBusyTimeoutMs);
    return sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Reads the file on a read-only connection, so nothing in a damaged or foreign file (its WAL, a
// hot journal) is replayed or checkpointed before it is moved aside.
// The file as an SQLite URI that reads it without locks or sidecars.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += char(c);
        }
    }
    return uri + "?immutable=1";
}

// `immutable`: read the file alone, for a disk with no room for the index SQLite keeps beside a
// write-ahead-log store; only sound when no log with changes lies beside it.
Verdict examineFile(const std::string& path, bool immutable = false) {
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
    int rc = immutable ? sqlite3_open_v2(immutableUri(path).c_str(), &raw,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr)
                       : sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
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
        if (applicationId != StoreFile::kApplicationId) {
            char id[16];
            std::snprintf(id, sizeof id, "0x%08llX", static_cast<unsigned long long>(uint32_t(applicationId)));
            return {Verdict::Foreign, std::string("application id ") + id, {}};
        }
        if (version != StoreFile::kSchemaVersion)
            return {Verdict::Foreign, "schema version " + std::to_string(version), {}};
        if (queryText(db.get(), "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'") !=
            StoreFile::kCreateTable)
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
                Log::warning("preference store " + path + ": skipped key " + StoreFile::quotedKey(key) +
                             ": its value is not an integer");
                continue;
            }
            const int64_t value = sqlite3_column_int64(row, 1);
            if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
                Log::warning("preference store " + path + ": skipped key " + StoreFile::quotedKey(key) + ": value " +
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

}  // namespace

StoreFile::Verdict StoreFile::examine(const std::string& path) {
    bool hadSidecar[std::size(kSidecars)];
    for (size_t i = 0; i < std::size(kSidecars); ++i) hadSidecar[i] = exists(path + kSidecars[i]);
    Verdict found;
    try {
        found = examineFile(path);
    } catch (const PreferenceStoreError&) {
        if (!diskFull(path)) throw;
        // A store closed cleanly is whole in its own file; one with a log of changes beside it is not.
        std::error_code ec;
        if (fs::file_size(path + "-wal", ec) > 0 && !ec)
            fail("cannot open preference store " + path + ": the disk holding " +
                 fs::path(path).parent_path().string() +
                 " is full, and the latest progress cannot be read without room beside the file");
        found = examineFile(path, true);
    }
    // Only what is still damaged after SQLite's own recovery goes aside.
    if (found.hotJournal && replayHotJournal(path)) found = examineFile(path);
    // Examining a WAL file makes an empty -wal and a -shm; they are ours, not part of what is moved aside.
    if (found.kind == Verdict::Damaged || found.kind == Verdict::Foreign)
        for (size_t i = 0; i < std::size(kSidecars); ++i)
            if (!hadSidecar[i]) ::unlink((path + kSidecars[i]).c_str());
    return found;
}

namespace {

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

// A WAL left behind would be replayed into (or deleted by) the fresh store.
bool StoreFile::diskFull(const std::string& path) {
    struct statvfs disk {};
    return ::statvfs(fs::path(path).parent_path().c_str(), &disk) == 0 && disk.f_bavail == 0;
}

std::string StoreFile::moveAside(const std::string& path) {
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

}  // namespace skipper
