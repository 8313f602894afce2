// The cost of the high graphics setting: the whole level (five berths, the cars, the overview
// camera) in a 1280 x 720 window with vsync off, drawn on low, then with each addition of high
// switched on in turn, in one run. `vs_low` is each case's frame time over the low case's of the
// same run (the low case runs first). Target: 60 frames per second or more on high.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/RuntimeOptions.h"
#include "engine/app/WindowPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Wake.h"

using namespace skipper;

namespace {

enum class Look { Low, Shadows, ShadowsAndFoam };

double lowFrameSeconds = 0;

void BM_LevelLook(benchmark::State& state, Look look) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int quiet = Log::addSink([](LogLevel, std::string_view) {});
    PreferenceStore::openInMemory();
    RuntimeOptions o;
    o.windowWidth = 1280;
    o.windowHeight = 720;
    o.vsync = false;
    std::unique_ptr<WindowPlatform> platform;
    std::string error;
    try {
        platform = std::make_unique<WindowPlatform>(o);
        SceneManager::loadNow("Game");
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty()) {
        Renderer::instance().setQuality(look == Look::Low ? RenderQuality::Low : RenderQuality::High);
        // The ferry waits at its berth at the start; foam as at full speed, so its cost is in.
        for (auto& w : Scene::findObjectsOfType<Wake>()) {
            w->minSpeed = -2;
            w->fullSpeed = -1;
            w->setEnabled(look == Look::ShadowsAndFoam);
        }
        auto frame = [&] {
            platform->pumpEvents();
            Engine::frame(platform->frameDelta());
        };
        for (int i = 0; i < 60; ++i) frame();
        const auto started = std::chrono::steady_clock::now();
        for (auto _ : state) frame();
        const double mean =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / double(state.iterations());
        if (look == Look::Low) lowFrameSeconds = mean;
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        if (lowFrameSeconds > 0) state.counters["vs_low"] = mean / lowFrameSeconds;
        state.counters["draw_calls"] = Renderer::instance().device().stats().drawCalls;
    }
    Renderer::instance().setQuality(RenderQuality::Low);
    Engine::reset();
    platform.reset();
    PreferenceStore::close();
    Log::removeSink(quiet);
    if (!error.empty()) state.SkipWithError(("the level does not run in a window: " + error).c_str());
}
BENCHMARK_CAPTURE(BM_LevelLook, low, Look::Low)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK_CAPTURE(BM_LevelLook, high_shadows_only, Look::Shadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK_CAPTURE(BM_LevelLook, high, Look::ShadowsAndFoam)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}  // namespace
