// The render scale on a phone-sized window: the whole level (five berths, the cars, the overview
// camera) in a 2400 x 1080 window with vsync off, its 3D drawn at 100, 85, 70 and 50 % on high and
// at 100 and 50 % on low, side by side in one run (blocks of frames in turn, so a shared machine's
// load weighs on every case alike). `first_run` is the picture a first run would choose on this
// machine from the frame time on high at 100 % (GraphicsQuality::choose, as the game does from its
// first seconds), timed beside the others; the label names it. `*_vs_high_100` is a case's frame
// time over high at 100 %'s. Target: 60 frames a second or more for the first run's choice.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "engine/app/RuntimeOptions.h"
#include "engine/app/WindowPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "game/presentation/GraphicsQuality.h"

using namespace skipper;

namespace {

struct ScaleCase {
    const char* name;
    GraphicsQuality::Choice choice;
};

void BM_LevelRenderScale(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int quiet = Log::addSink([](LogLevel, std::string_view) {});
    PreferenceStore::openInMemory();
    RuntimeOptions o;
    o.windowWidth = 2400;
    o.windowHeight = 1080;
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
        ScaleCase cases[] = {{"high_100", {RenderQuality::High, 100}}, {"high_85", {RenderQuality::High, 85}},
                             {"high_70", {RenderQuality::High, 70}},   {"high_50", {RenderQuality::High, 50}},
                             {"low_100", {RenderQuality::Low, 100}},   {"low_50", {RenderQuality::Low, 50}},
                             {"first_run", {RenderQuality::High, 100}}};
        constexpr int kCases = int(std::size(cases));
        auto frame = [&] {
            platform->pumpEvents();
            Engine::frame(platform->frameDelta());
        };
        auto set = [](GraphicsQuality::Choice c) {
            Renderer::instance().setQuality(c.quality);
            Renderer::instance().setRenderScale(float(c.scalePercent) / 100.0f);
        };
        auto timed = [&](int frames) {
            const auto started = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) frame();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        };
        for (const ScaleCase& c : cases) {
            set(c.choice);
            for (int i = 0; i < 20; ++i) frame();  // programs built, buffers made
        }
        // What a first run here would keep: measured as the game measures, on high at full scale.
        set(cases[0].choice);
        const double mean = timed(30) / 30.0;
        const GraphicsQuality::Choice chosen = GraphicsQuality::choose(mean, cases[0].choice, {}, {});
        cases[kCases - 1].choice = chosen;
        set(chosen);
        for (int i = 0; i < 10; ++i) frame();

        constexpr int kBlock = 10;
        double seconds[kCases] = {};
        for (auto _ : state)
            for (int i = 0; i < kCases; ++i) {
                set(cases[i].choice);
                frame();  // the switch's own frame is not counted
                seconds[i] += timed(kBlock);
            }
        const double frames = double(state.iterations()) * kBlock;
        for (int i = 0; i < kCases; ++i) {
            state.counters[std::string(cases[i].name) + "_fps"] = frames / seconds[i];
            if (i > 0) state.counters[std::string(cases[i].name) + "_vs_high_100"] = seconds[i] / seconds[0];
        }
        state.SetLabel("first run: " + std::string(chosen.quality == RenderQuality::High ? "high" : "low") + " at " +
                       std::to_string(chosen.scalePercent) + " % (" + std::to_string(int(mean * 1000 + 0.5)) +
                       " ms a frame on high at 100 %)");
    }
    Renderer::instance().setQuality(RenderQuality::Low);
    Renderer::instance().setRenderScale(1.0f);
    Engine::reset();
    platform.reset();
    PreferenceStore::close();
    Log::removeSink(quiet);
    if (!error.empty()) state.SkipWithError(("the level does not run in a window: " + error).c_str());
}
BENCHMARK(BM_LevelRenderScale)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace
