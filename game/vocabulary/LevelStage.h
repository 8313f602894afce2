#pragma once
// The level stage shared by the berth watch and the cars: the level number, plus 0.1 for each
// loading step done. The berth watch compares stages exactly, in single precision (1 + 0.1 made
// in single precision equals the single-precision 1.1); the cars compare the stage rounded to one
// decimal, so repeated additions of 0.1 still match the step they stand for.
#include <cmath>

namespace LevelStage {

inline constexpr int kLevels = 10;

// The single-precision value of the decimal "level.steps".
inline float value(int level, int steps) { return float(double(level) + steps / 10.0); }

inline bool exactly(float stage, int level, int steps = 0) { return stage == value(level, steps); }

// The stage rounded to one decimal is "level.steps".
inline bool at(float stage, int level, int steps = 0) {
    if (!std::isfinite(stage)) return false;
    return std::lround(double(stage) * 10.0) == long(level) * 10 + steps;
}

// The level when the stage is exactly a whole level 1 to 10, else 0.
inline int wholeLevel(float stage) {
    for (int n = 1; n <= kLevels; ++n)
        if (exactly(stage, n)) return n;
    return 0;
}

// The level when the stage is exactly that level plus 0.1 (its cars are aboard), else 0.
inline int loadedLevel(float stage) {
    for (int n = 1; n <= kLevels; ++n)
        if (exactly(stage, n, 1)) return n;
    return 0;
}

// Levels n and n + 5 share berth n and its cars.
inline int berthOf(int level) { return level <= 5 ? level : level - 5; }

}  // namespace LevelStage
