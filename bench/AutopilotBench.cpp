// Headless speed in game seconds run per wall second (frames of 1/60 s, the fixed 0.02 s physics
// step): the autopilot playing the first level from the loading screen, and the first level left
// idle (nobody at the helm), drawing nothing, as a headless run of the game does. Targets: 500x
// real time with the autopilot, 1,000x idle.
//
// A single minute swings by half with the machine's load, so each row runs its minute several
// times, each from a fresh engine, and reports the median (the `_median` line; `_cv` is the spread).
// Only the minute itself is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "autopilot/Autopilot.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/scenefile/SceneFile.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"
#include "support/World.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 60 * 60;  // a minute of game
constexpr int kRuns = 9;          // minutes a row runs; the median is its figure

// As the headless platform has it while it lives.
struct NothingDrawn {
    NothingDrawn() { skipper::Renderer::instance().setDrawing(false); }
    ~NothingDrawn() { skipper::Renderer::instance().setDrawing(true); }
};

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void BM_AutopilotPlaysHeadless(benchmark::State& state) {
    // The scene files were read in an earlier run of this process (every level after a game's
    // first finds them so); the loads themselves, their objects made, are timed with the minute.
    skipper::SceneFile::prepareScene(SceneNames::kSceneGame);
    double loadSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        skipper::test::World world(7);
        NothingDrawn headless;
        // A player's progress file is seeded at the first start (a few dozen writes, each synced
        // to disk); that is done before the timing, so the figure is the frames' own.
        world.load(SceneNames::kSceneMenu);
        world.step(5);
        autopilot::Autopilot pilot(world.input(), 1);
        world.load(SceneNames::kSceneLoading);
        const auto t0 = Clock::now();
        for (int f = 0; f < kFrames; ++f) {  // the loading screen, the menu, then the approach
            const std::string scene = skipper::SceneManager::activeSceneName();
            const auto frame0 = Clock::now();
            pilot.think();
            world.step();
            if (skipper::SceneManager::activeSceneName() != scene) loadSeconds += secondsSince(frame0);
        }
        const double wall = secondsSince(t0);
        wallSeconds += wall;
        state.SetIterationTime(wall);
    }
    state.counters["game_s_per_wall_s"] = kFrames / 60.0 * double(state.iterations()) / wallSeconds;
    // The frames that load the menu and the level, within the minute.
    state.counters["scene_loads_ms"] = loadSeconds * 1e3 / double(state.iterations());
    state.SetLabel("a minute from the loading screen through the menu into level 1, the autopilot driving");
}
BENCHMARK(BM_AutopilotPlaysHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);

void BM_IdleLevelHeadless(benchmark::State& state) {
    double wallSeconds = 0;
    for (auto _ : state) {
        skipper::test::World world(7);
        NothingDrawn headless;
        skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, 1);
        world.load(SceneNames::kSceneGame);
        world.step(10);  // the level's first frames show the ferry and start its behaviours
        const auto t0 = Clock::now();
        world.step(kFrames);
        const double wall = secondsSince(t0);
        wallSeconds += wall;
        state.SetIterationTime(wall);
    }
    state.counters["game_s_per_wall_s"] = kFrames / 60.0 * double(state.iterations()) / wallSeconds;
    state.SetLabel("a minute of level 1 with nobody at the helm");
}
BENCHMARK(BM_IdleLevelHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true);
}  // namespace
