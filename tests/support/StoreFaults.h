#pragma once
// Ways to make progress writes fail as they do on a player's machine: files that cannot grow (as
// on a full disk), and another program holding the file's write lock.
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace skipper::test {

// While it lives, this process cannot grow a file much beyond the store's largest file now:
// writes past that fail (EFBIG, which SQLite reports as an I/O error) as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(const std::string& storePath) {
        std::uintmax_t largest = 0;
        for (const char* suffix : {"", "-wal", "-journal"}) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(storePath + suffix, ec);
            if (!ec && size > largest) largest = size;
        }
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) throw std::runtime_error("getrlimit failed");
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write instead of a signal
        rlimit limit = saved_;
        limit.rlim_cur = rlim_t(largest);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Another program's connection holding the write lock of a store file until it is released.
class WriteLock {
public:
    explicit WriteLock(const std::string& storePath) {
        if (sqlite3_open_v2(storePath.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot lock " + storePath + ": " + sqlite3_errmsg(db_));
    }
    ~WriteLock() { release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace skipper::test
