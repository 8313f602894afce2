#pragma once
// What lies at a preference store's path before the store takes it: our own file (its rows read on
// a read-only connection), nothing, or a damaged or foreign file that is moved aside whole.
// Private to prefs/: it holds SQLite types.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace skipper {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

class StoreFile {
public:
    using Values = std::map<std::string, int32_t, std::less<>>;

    // "SKPR" in the file header, so another program's SQLite file is never taken for ours.
    static constexpr int32_t kApplicationId = 0x534B5052;
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kCreateTable =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE BINARY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
    // How long a write waits for another program's lock on the file before it counts as failed.
    static constexpr int kBusyTimeoutMs = 1000;

    struct Verdict {
        enum Kind { New, Ours, Damaged, Foreign } kind = New;
        std::string reason;       // why Damaged or Foreign
        Values values;            // rows of our own file
        bool hotJournal = false;  // Damaged only because a rollback journal waits to be replayed
    };

    // Reads the file without changing it, after letting SQLite replay a hot rollback journal.
    // Throws PreferenceStoreError when the file cannot be read for another reason than damage.
    static Verdict examine(const std::string& path);
    // Moves the file and its sidecars to NAME.damaged-TIMESTAMP, all or nothing; returns the new name.
    static std::string moveAside(const std::string& path);

    // No room left for a writer on the disk that holds the file.
    static bool diskFull(const std::string& path);

    // Keys may hold anything; quoted so a log line stays one readable line.
    static std::string quotedKey(std::string_view key);
    [[noreturn]] static void fail(const std::string& message);
};

}  // namespace skipper
