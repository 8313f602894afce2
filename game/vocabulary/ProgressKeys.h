#pragma once
// The keys of the progress store (skipper::PreferenceStore), one spelling each. Game code reads and
// writes them through the store directly; composed keys are a prefix followed by whole numbers in
// decimal, no leading zeros, no sign ("levelStars" and 7 give "levelStars7").
// The Brev flow and the state-machine pair share the store but never each other's keys:
// "levelCurrent" and "LevelCurrent", "scores" and "Score" are different keys.
#include <climits>
#include <string>
#include <string_view>

namespace ProgressKeys {

inline std::string composed(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }
inline std::string composed(std::string_view prefix, int a, std::string_view separator, int b) {
    return composed(prefix, a) + std::string(separator) + std::to_string(b);
}

// ---- the Brev level flow ----
inline constexpr char kLevelMax[] = "levelMax";          // the number of levels
inline constexpr char kLevelCurrent[] = "levelCurrent";  // the level the level scene plays; 0 before any was chosen
inline constexpr char kLevelStarsPrefix[] = "levelStars";
// -1 locked, 0 unlocked and not won, 1 to 3 the stars of the latest win of that level.
inline std::string levelStars(int level) { return composed(kLevelStarsPrefix, level); }
inline constexpr char kScores[] = "scores";  // the sum of every win's score

// Stored money and scores are 32-bit: growth stops at the limits instead of wrapping.
inline int saturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// ---- money and the shop ----
inline constexpr char kMoney[] = "money";              // its presence is the shop's first-run mark
inline constexpr char kAmazonMoney[] = "AmazonMoney";  // 1 once the starting grant is made or unnecessary
inline constexpr char kCurrentMission[] = "currentmission";
inline constexpr char kSelectedVessel[] = "selectedhelicopter";     // 0, 1 or 2
inline constexpr char kVesselBoughtPrefix[] = "helicopterbought_";  // only its presence counts
inline std::string vesselBought(int vessel) { return composed(kVesselBoughtPrefix, vessel); }
inline constexpr char kUpgradePrefix[] = "upgrade_";
inline constexpr char kUpgradeMaxPrefix[] = "upgrademax_";
inline constexpr char kUpgradeSeparator[] = "_";
inline std::string upgrade(int vessel, int upgradeIndex) {
    return composed(kUpgradePrefix, vessel, kUpgradeSeparator, upgradeIndex);
}
inline std::string upgradeMax(int vessel, int upgradeIndex) {
    return composed(kUpgradeMaxPrefix, vessel, kUpgradeSeparator, upgradeIndex);
}

// ---- the menu's sound switch ----
inline constexpr char kSound[] = "sound";        // the listener is on at menu start exactly when this holds 1
inline constexpr char kSoundSwitch[] = "pause";  // 1 sound on, 0 sound off

// ---- settings ----
// 0 low (the plain picture), 1 high (shadows, foam); absent until the first run has measured.
inline constexpr char kGraphicsQuality[] = "graphicsQuality";
// The render scale in percent of the window's pixels a side: 100, 85, 70 or 50; absent until the
// first run has measured.
inline constexpr char kRenderScale[] = "renderScale";
// How many of the first level's hints are done (0 to 6); absent until the first level shows one.
inline constexpr char kHintsDone[] = "hintsDone";

// ---- the state-machine pair ----
inline constexpr char kRecordLevelCurrent[] = "LevelCurrent";
inline constexpr char kRecordLevelEnded[] = "LevelEnded";
inline constexpr char kRecordScore[] = "Score";
inline constexpr char kParamLevel[] = "param_level";  // 1: open the menu on the level list
inline constexpr char kBestStarsPrefix[] = "lvl";
inline std::string bestStars(int level) { return composed(kBestStarsPrefix, level); }

}  // namespace ProgressKeys
