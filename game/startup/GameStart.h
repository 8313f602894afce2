#pragma once
// The game's own part of start-up: what its command-line options ask of the store before the
// first scene loads.
#include <optional>
#include <string>

class GameStart {
public:
    std::optional<int> level;        // --level: the level the level scene plays
    std::string graphics;            // --graphics: "low", "high", or empty for the stored setting
    std::optional<int> renderScale;  // --render-scale: 100, 85, 70 or 50 (percent), or the stored one
    bool headless = false;           // nothing is drawn: no frame time to measure the graphics by
    bool largeWindow = false;        // above WindowPlatform::kLargestWindowWithDepth: a first run measures at 70 %
    bool playsLevel = false;         // the run starts in the level scene, which needs a level to play

    // Writes "levelCurrent" when a level was given and puts the graphics setting and the render
    // scale in place (GraphicsQuality); a failed write throws. A run that starts in the level with
    // no level given and none stored throws std::invalid_argument, saying so.
    void apply() const;
};
