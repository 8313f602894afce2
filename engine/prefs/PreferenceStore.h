#pragma once
// The game's key/value store: 32-bit integers by exact, case-sensitive key, kept in an SQLite file.
// One store is current for the whole process; game code calls these statics directly.
// Reads come from memory; a set is on disk (WAL, synced) by the time it returns. A write that
// cannot reach the disk (full, locked by another program beyond a second) never stops the game:
// memory keeps it and the store writes everything again with the next change, flush or close.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skipper {

class PreferenceStoreError : public std::runtime_error {
    using runtime_error::runtime_error;
};

class PreferenceStore {
public:
    // $XDG_DATA_HOME/skipper/prefs.sqlite3, else ~/.local/share/skipper/prefs.sqlite3.
    static std::string defaultPath();

    // Closes the current store first. Creates folders and file as needed and loads every row.
    // A hot rollback journal is replayed first, as SQLite itself would. A file still damaged then, or
    // foreign, is moved aside (NAME.damaged-YYYYMMDD-HHMMSS) and the store starts empty.
    // Throws PreferenceStoreError if the location cannot be written or another process holds the store.
    static void open(const std::string& path);
    // A store that lives in memory only (tests, tools); path() is empty.
    static void openInMemory();
    // Flushes and closes (a flush that fails is logged as lost). Afterwards operations fall back to
    // a memory-only stand-in (with one warning); closing also empties that stand-in.
    static void close();
    static bool isOpen();
    // The absolute path of the open file; empty for a memory-only store.
    static const std::string& path();

    static int32_t getInt(std::string_view key);  // absent reads 0
    // For readers that index with a stored value: one outside lo..hi (a tampered or foreign file)
    // reads as the nearest of them, and the first such read of each value says so with the key.
    // The store keeps what it holds.
    static int32_t getIntWithin(std::string_view key, int32_t lo, int32_t hi);
    // Durable once it returns, unless the disk write fails: then the value is kept in memory, an
    // error is logged (once until a write gets through) and the write is retried later.
    static void setInt(std::string_view key, int32_t value);
    static bool hasKey(std::string_view key);
    // Every set is already durable; this retries writes that failed earlier and throws
    // PreferenceStoreError, naming the file and the cause, if they still fail. Inside a
    // PreferenceTransaction it does nothing: the group's commit is what makes it durable.
    static void flush();
    static void deleteAll();

private:
    friend class PreferenceTransaction;
    static void beginGroup();
    static void endGroup(bool succeeded) noexcept;

    struct Impl;
    static Impl& current();
};

}  // namespace skipper
