#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace skipper {

struct RuntimeOptions {
    bool headless = false;
    float dt = 1.0f / 60.0f;  // the fixed frame delta when headless
    bool fixedDelta = false;  // dt given: a window's frames last dt too, however long they took
    std::string scene;        // empty: the game's first scene
    std::string sceneFile;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string prefsPath;  // empty: the default location
    std::optional<uint32_t> seed;
    std::string script;
    std::string record;  // write every input event of the run here, as an input script
    std::string screenshot;
    std::string logFile;
    bool verbose = false;  // every log line on the terminal, not only warnings and errors
    std::string ads = "house";  // the advert provider: house, none, finish, skip or fail
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool showFps = false;             // the frame-time readout on from the start (F switches it)
    std::optional<long> benchFrames;  // time this many frames after the first second, print percentiles, stop
};

}  // namespace skipper
