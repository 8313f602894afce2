// The real executable killed at seeded random moments of a session that seeds the shop, buys
// upgrades and a vessel and wins levels: every store it leaves behind opens, is sound, and holds
// whole operations only, so its money is the starting grant minus every purchase it shows plus
// 350 for every win it shows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PreferenceStore.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/RunSkipper.h"

extern char** environ;

using skipper::PreferenceStore;
namespace K = ProgressKeys;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLevels = 10;
const int kFirstRunUpgrades[3][5] = {{0, 0, 0, 0, 1}, {0, 1, 1, 2, 0}, {2, 2, 2, 2, 2}};
const int kStepPrice[4] = {100, 200, 400, 800};
const int kVesselPrice[3] = {0, 1500, 2000};

// Purchases between wins, every level won once: each operation writes several keys.
std::string session() {
    std::ostringstream s;
    s << "frames 2\n";
    for (int level = 1; level <= kLevels; ++level) {
        for (int kind = 0; kind < 5; ++kind) s << "call ShopManager ShopManager BTN_BuyUpgrade " << kind << "\n";
        // The vessel once, when the preview has risen; bought again it would be paid again.
        if (level == 6)
            s << "frames 120\ncall ShopManager ShopManager BTN_ChangeHelicopter 1\nframes 200\n"
              << "call ShopManager ShopManager BTN_BuyHelicopter\n";
        s << "call CanvasMenu Brev::MenuManager btnLevel " << level << "\nframes 2\n"
          << "call CanvasGame Brev::GameManager Win\ncall CanvasGame Brev::GameManager BtnMainMenu\nframes 2\n";
    }
    return s.str();
}

pid_t start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

std::vector<std::string> command(const std::string& prefs, const std::string& script) {
    return {SKIPPER_BINARY, "--headless", "--scene", "Menu", "--prefs", prefs, "--script", script};
}

// Opened for writing, as the game opens it: a kill in the middle of a write leaves a hot journal
// (or a log to replay) that only a writer may roll back; a read-only check fails on it, though
// every later open of the store recovers it.
std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    if (result.empty()) result = std::string("cannot check: ") + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return result;
}

// What the open store holds, checked against the rules of whole operations; empty when it fits.
struct Findings {
    bool seeded = false;
    int purchases = 0, wins = 0;
    std::string fault;
};

Findings examine() {
    Findings f;
    int shopKeys = 0, expectedShopKeys = 0;
    auto shopKey = [&](const std::string& key) {
        ++expectedShopKeys;
        shopKeys += PreferenceStore::hasKey(key);
    };
    shopKey(K::kCurrentMission);
    shopKey(K::kAmazonMoney);
    shopKey(K::kMoney);
    shopKey(K::vesselBought(0));
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 5; ++u) {
            shopKey(K::upgrade(v, u));
            shopKey(K::upgradeMax(v, u));
        }
    f.seeded = shopKeys == expectedShopKeys;
    if (shopKeys != 0 && !f.seeded) {
        f.fault = "the shop's first run is in part: " + std::to_string(shopKeys) + " of its " +
                  std::to_string(expectedShopKeys) + " keys";
        return f;
    }
    if (!f.seeded) {
        for (int n = 1; n <= kLevels; ++n)
            if (PreferenceStore::getInt(K::levelStars(n)) > 0) f.fault = "a win without the shop's first run";
        return f;
    }
    int spent = 0;
    for (int v = 0; v < 3; ++v) {
        if (v > 0 && PreferenceStore::hasKey(K::vesselBought(v))) {
            spent += kVesselPrice[v];
            ++f.purchases;
        }
        for (int u = 0; u < 5; ++u)
            for (int level = kFirstRunUpgrades[v][u]; level < PreferenceStore::getInt(K::upgrade(v, u)); ++level) {
                spent += kStepPrice[level];
                ++f.purchases;
            }
    }
    for (int n = 1; n <= kLevels; ++n) f.wins += PreferenceStore::getInt(K::levelStars(n)) > 0;
    const int expected = 2000 - spent + 350 * f.wins;
    if (PreferenceStore::getInt(K::kMoney) != expected)
        f.fault = "money " + std::to_string(PreferenceStore::getInt(K::kMoney)) + ", but the grant, " +
                  std::to_string(f.purchases) + " purchases and " + std::to_string(f.wins) + " wins make " +
                  std::to_string(expected);
    return f;
}

TEST(ProgressCrash, EveryStoreLeftByAKillHoldsWholeOperationsOnly) {
    skipper::test::ScratchDir dir;
    const std::string script = dir.write("session.txt", session());

    // Runs to their end, as many at once as the kills below run: how long a session lasts on this
    // machine under that load (a busy machine stretches it), and what a whole one stores.
    // At least kKills kills, and more batches (up to kMostKills) while fewer than kMidRun of them
    // found the session under way: on a loaded machine many land in the start-up.
    constexpr int kKills = 36, kMostKills = 96, kMidRun = 9, kAtOnce = 4;
    const auto began = Clock::now();
    std::vector<pid_t> wholeRuns;
    for (int i = 0; i < kAtOnce; ++i) {
        wholeRuns.push_back(start(command((dir.path() / ("whole" + std::to_string(i) + ".sqlite3")).string(), script)));
        ASSERT_GT(wholeRuns.back(), 0);
    }
    for (const pid_t pid : wholeRuns) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const auto length = Clock::now() - began;
    PreferenceStore::open((dir.path() / "whole0.sqlite3").string());
    const Findings complete = examine();
    PreferenceStore::close();
    ASSERT_EQ(complete.fault, "");
    ASSERT_EQ(complete.wins, kLevels);
    ASSERT_GT(complete.purchases, 15);

    // Kills at seeded moments over the session's length, four runs at a time.
    std::mt19937 random(24);
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(length).count());
    int midRun = 0;
    for (int batch = 0; batch < kMostKills / kAtOnce && (batch < kKills / kAtOnce || midRun < kMidRun); ++batch) {
        struct Run {
            std::string prefs;
            pid_t pid;
            Clock::time_point killAt;
        };
        std::vector<Run> runs;
        for (int i = 0; i < kAtOnce; ++i) {
            const std::string prefs =
                (dir.path() / ("kill" + std::to_string(batch * kAtOnce + i) + ".sqlite3")).string();
            runs.push_back({prefs, start(command(prefs, script)), {}});
            ASSERT_GT(runs.back().pid, 0);
            runs.back().killAt = Clock::now() + std::chrono::microseconds(moment(random));
        }
        for (Run& run : runs) {
            std::this_thread::sleep_until(run.killAt);
            ::kill(run.pid, SIGKILL);
        }
        for (Run& run : runs) ::waitpid(run.pid, nullptr, 0);
        for (const Run& run : runs) {
            SCOPED_TRACE(run.prefs);
            if (!fs::exists(run.prefs)) continue;  // killed before the store was made
            EXPECT_EQ(integrity(run.prefs), "ok");
            ASSERT_NO_THROW(PreferenceStore::open(run.prefs));
            const Findings left = examine();
            PreferenceStore::close();
            EXPECT_EQ(left.fault, "");
            for (const auto& entry : fs::directory_iterator(dir.path()))
                EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
            midRun += left.seeded && (left.purchases + left.wins < complete.purchases + complete.wins);
        }
    }
    // Kills that found the session under way, not before or after it: what the test is about.
    EXPECT_GE(midRun, kMidRun);
}

}  // namespace
