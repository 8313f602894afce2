// Headless speed while the autopilot plays the first level from the loading screen: game seconds
// run per wall second (frames of 1/60 s, the fixed 0.02 s physics step).
#include <benchmark/benchmark.h>

#include <chrono>

#include "autopilot/Autopilot.h"
#include "engine/core/Time.h"
#include "game/vocabulary/SceneNames.h"
#include "support/World.h"

namespace {
void BM_AutopilotPlaysHeadless(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        skipper::test::World world(7);
        autopilot::Autopilot pilot(world.input(), 1);
        world.load(SceneNames::kSceneLoading);
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 60 * 60; ++f) {  // a minute of game: menu, approach and docking
            pilot.think();
            world.step();
            gameSeconds += 1.0 / 60;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_AutopilotPlaysHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
