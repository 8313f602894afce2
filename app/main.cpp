// skipper: the game. `skipper --help` lists the command line.
#include <CLI/CLI.hpp>

#include <cmath>
#include <string>

#include "autopilot/Autopilot.h"
#include "engine/app/EngineStartup.h"
#include "engine/app/Runtime.h"
#include "engine/app/WindowPlatform.h"
#include "game/startup/GameStart.h"
#include "game/startup/RegisterGame.h"
#include "game/vocabulary/LevelStage.h"
#include "game/vocabulary/SceneNames.h"

namespace {
// Range checks let NaN through (every comparison with it is false); refuse NaN and infinity first.
const CLI::Validator kFinite(
    [](std::string& value) -> std::string {
        double v = 0;
        try {
            // stod accepts "nan" and "inf" without throwing, which is why isfinite is still asked
            // below. A number too large for a double, such as 1e999, throws out_of_range instead.
            // Trailing text is ignored here: "5abc" reads as 5 and is left to the option's
            // conversion.
            v = std::stod(value);
        } catch (const std::out_of_range&) {
            return "expected a finite number, got \"" + value + "\"";
        } catch (const std::exception&) {
            return "";  // not a number at all: the option's own conversion says so
        }
        return std::isfinite(v) ? "" : "expected a finite number, got \"" + value + "\"";
    },
    "FINITE");
// As in every CLI11 validator, an empty result means the value is accepted, and other text becomes
// the error message.
const CLI::Validator kNotEmpty(
    [](std::string& value) -> std::string { return value.empty() ? "the path is empty" : ""; }, "PATH");
}  // namespace

// Returns 0 after help or version, 2 for a command line that is refused, and otherwise whatever
// the runtime returns.
int main(int argc, char** argv) {
    skipper::RuntimeOptions o;
    GameStart game;
    CLI::App app{"Skipper: bring the ferry alongside, load the cars, cross and dock."};
    app.set_version_flag("--version", "skipper 0.1");
    app.add_flag("--headless", o.headless, "no window and no sound; fixed frame delta (see --dt)");
    // The option is kept because its count later tells a given --dt from the default value, even
    // when the two are equal.
    auto* dt = app.add_option("--dt", o.dt,
                              "every frame lasts this many seconds of game time (headless default 1/60; in a "
                              "window the measured time between frames unless given)")
                   ->check(kFinite)
                   ->check(CLI::Range(0.0001f, 0.1f));
    auto* scene = app.add_option("--scene", o.scene, "start in the scene of this name");
    app.add_option("--scene-file", o.sceneFile, "start in the scene read from this file")->excludes(scene);
    app.add_option("--level", game.level, "write this level number to \"levelCurrent\" first")
        ->check(CLI::Range(1, LevelStage::kLevels));
    app.add_option("--graphics", game.graphics, "graphics setting, stored with the progress: low or high")
        ->check(CLI::IsMember({"low", "high"}));
    // The percentage applies to each side, so the pixel count falls with its square: 50 turns
    // 1280x720 into 640x360, a quarter of the pixels.
    app.add_option("--render-scale", game.renderScale,
                   "percent of the window's pixels (a side) the 3D is drawn at, stored with the progress: 100, 85, "
                   "70 or 50")
        ->check(CLI::IsMember({100, 85, 70, 50}));
    // Zero passes this check, unlike the one on --bench-frames, which asks for at least 1.
    app.add_option("--frames", o.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "stop after this much unscaled time")
        ->check(kFinite)
        ->check(CLI::NonNegativeNumber);
    app.add_option("--prefs", o.prefsPath, "the progress file (default: $XDG_DATA_HOME/skipper/prefs.sqlite3)")
        ->check(kNotEmpty);
    app.add_option("--seed", o.seed, "seed of the random source");
    app.add_option("--record", o.record, "write every input event of the run to this file, as an input script")
        ->check(kNotEmpty);
    // The file is looked for while parsing, so a wrong path ends the run with code 2 before the
    // engine is registered.
    app.add_option("--script", o.script, "an input script to play")->check(CLI::ExistingFile);
    app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame to this path");
    app.add_option("--log-file", o.logFile, "also write every line of the log to this file");
    app.add_flag("--verbose", o.verbose, "every log line on the terminal (default: warnings and errors only)");
    app.add_option("--ads", o.ads,
                   "advert provider: house (the game's own offline adverts), none (never ready), or finish, skip, fail "
                   "(every advert ends so, at once)")
        ->check(CLI::IsMember({"house", "none", "finish", "skip", "fail"}));
    // Taken as text and split after parsing, since one argument fills two fields.
    std::string window;
    app.add_option("--window", window, "window size, WIDTHxHEIGHT (default 1280x720)");
    app.add_flag("--fullscreen", o.fullscreen, "full screen");
    bool autopilot = false;
    app.add_flag("--autopilot", autopilot,
                 "the game plays itself through the on-screen controls, level after level, and stops after the last");
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "do not wait for the display between frames");
    app.add_flag("--show-fps", o.showFps, "show the frame-time readout from the start (the F key switches it)");
    app.add_option("--bench-frames", o.benchFrames,
                   "time this many frames after the first second, print the median, 95th and 99th percentile "
                   "frame times, and stop")
        ->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
        if (!window.empty()) {
            int w = 0, h = 0;
            char x = 0;
            // All three conversions must succeed: "1280x720" gives 1280, 'x' and 720, while "1280"
            // alone yields one and is refused. Each side must lie in 64..16384.
            if (std::sscanf(window.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
                w > 16384 || h > 16384)
                throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, e.g. 1280x720, got \"" + window + "\"");
            // Assigned only once both numbers have passed, so without --window the defaults in the
            // options stand.
            o.windowWidth = w;
            o.windowHeight = h;
        }
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own return code is dropped in favour of a single
        // one for every usage error.
        app.exit(e);
        return 2;
    }
    o.vsync = !noVsync;
    o.fixedDelta = dt->count() > 0;
    game.headless = o.headless;
    game.playsLevel = o.scene == SceneNames::kSceneGame;
    // Computed after --window has been applied, so it covers the default size too; 1280x720 counts
    // as 921600 pixels.
    game.largeWindow = long(o.windowWidth) * o.windowHeight > skipper::WindowPlatform::kLargestWindowWithDepth;
    // What the engine and the game are made of, in one list each.
    skipper::registerEngine();
    registerGame();
    // The callback holds game by reference, which works because game lives in main until run
    // returns. The autopilot's hook creates its pilot on the first call and returns false once the
    // last level is won; without --autopilot an empty hook is passed.
    return skipper::Runtime::run(
        o, SceneNames::kSceneLoading, [&] { game.apply(); },
        autopilot ? autopilot::Autopilot::player() : skipper::Runtime::BeforeFrame{});
}
