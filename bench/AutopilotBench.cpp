// Headless speed in game seconds run per wall second (frames of 1/60 s, the fixed 0.02 s physics
// step): the autopilot playing the first level from the loading screen, and the first level left
// idle (nobody at the helm), drawing nothing, as a headless run of the game does. Targets: 500x
// real time with the autopilot, 1,000x idle.
#include <benchmark/benchmark.h>

#include <chrono>

#include "autopilot/Autopilot.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"
#include "support/World.h"

namespace {
constexpr int kFrames = 60 * 60;  // a minute of game

// As the headless platform has it while it lives.
struct NothingDrawn {
    NothingDrawn() { skipper::Renderer::instance().setDrawing(false); }
    ~NothingDrawn() { skipper::Renderer::instance().setDrawing(true); }
};

void BM_AutopilotPlaysHeadless(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        skipper::test::World world(7);
        NothingDrawn headless;
        // A player's progress file is seeded at the first start (a few dozen writes, each synced
        // to disk); that is done before the timing, so the figure is the frames' own.
        world.load(SceneNames::kSceneMenu);
        world.step(5);
        autopilot::Autopilot pilot(world.input(), 1);
        world.load(SceneNames::kSceneLoading);
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {  // menu, approach and docking
            pilot.think();
            world.step();
            gameSeconds += 1.0 / 60;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.SetLabel("a minute of level 1 from the loading screen, the autopilot driving");
}
BENCHMARK(BM_AutopilotPlaysHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleLevelHeadless(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        skipper::test::World world(7);
        NothingDrawn headless;
        skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, 1);
        world.load(SceneNames::kSceneGame);
        world.step(10);  // the level's first frames show the ferry and start its behaviours
        const auto t0 = std::chrono::steady_clock::now();
        world.step(kFrames);
        gameSeconds += kFrames / 60.0;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.SetLabel("a minute of level 1 with nobody at the helm");
}
BENCHMARK(BM_IdleLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
