#pragma once
// The game's own part of start-up: what its command-line options ask of the store before the
// first scene loads.
#include <optional>

class GameStart {
public:
    std::optional<int> level;  // --level: the level the level scene plays

    // Writes "levelCurrent" when a level was given; a failed write throws.
    void apply() const;
};
