// The render scale on a phone-sized window: the whole level (five berths, the cars, the overview
// camera) in a 2400 x 1080 window with vsync off, its 3D drawn at 100, 85, 70 and 50 % on high and
// at 100 and 50 % on low, side by side in one run (blocks of frames in turn, so a shared machine's
// load weighs on every case alike). `first_run` is the picture a first run would choose on this
// machine from the frame time on high at 100 % (GraphicsQuality::choose, as the game does from its
// first seconds), timed beside the others; the label names it. `*_vs_high_100` is a case's frame
// time over high at 100 %'s. Target: 60 frames a second or more for the first run's choice.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bench/LevelWindow.h"
#include "engine/app/SdlGlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "game/presentation/GraphicsQuality.h"

using namespace skipper;

namespace {

struct ScaleCase {
    const char* name;
    GraphicsQuality::Choice choice;
};

void BM_LevelRenderScale(benchmark::State& state) {
    LevelWindow w(2400, 1080);
    if (w.error.empty()) {
        ScaleCase cases[] = {{"high_100", {RenderQuality::High, 100}}, {"high_85", {RenderQuality::High, 85}},
                             {"high_70", {RenderQuality::High, 70}},   {"high_50", {RenderQuality::High, 50}},
                             {"low_100", {RenderQuality::Low, 100}},   {"low_50", {RenderQuality::Low, 50}},
                             {"first_run", {RenderQuality::High, 100}}};
        constexpr int kCases = int(std::size(cases));
        auto frame = [&] { w.frame(); };
        auto set = [](GraphicsQuality::Choice c) {
            Renderer::instance().setQuality(c.quality);
            Renderer::instance().setRenderScale(float(c.scalePercent) / 100.0f);
        };
        auto timed = [&](int frames) { return LevelWindow::timed(frames, frame); };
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
    if (!w.error.empty()) state.SkipWithError(("the level does not run in a window: " + w.error).c_str());
}
BENCHMARK(BM_LevelRenderScale)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// Where a level window's frame goes, at 2400 x 1080 on what a first run would choose there (as
// above) and at 1280 x 720 on high at 100 %, each case timed in blocks of frames in turn:
//   floor_ms  the window's own cost: the screen cleared and swapped, nothing else (no simulation),
//             split into floor_clear_ms and floor_swap_ms;
//   sim_ms    a whole frame of the level with no 3D and no UI: the simulation over the floor;
//   ui_ms     the level's UI at full size over a cleared screen, no 3D (simulation included);
//   3d_ms     the 3D on the chosen setting and scale, no UI (simulation included);
//   full_ms   the whole frame, 3D and UI.
// So the UI's own cost is ui_ms - sim_ms, the 3D's 3d_ms - sim_ms. No 3D: every camera's rectangle
// is empty, so the screen is only cleared (the overview keeps its last picture); no UI: the
// present step swaps without painting it. `*_fps` is 1000 / `*_ms`; 60 fps is 16.7 ms.
void BM_LevelFrameParts(benchmark::State& state) {
    const bool big = state.range(0) == 2400;
    LevelWindow w(int(state.range(0)), int(state.range(1)));
    if (w.error.empty()) {
        Renderer& renderer = Renderer::instance();
        const GraphicsQuality::Choice high{RenderQuality::High, 100};
        auto set = [&](GraphicsQuality::Choice c) {
            renderer.setQuality(c.quality);
            renderer.setRenderScale(float(c.scalePercent) / 100.0f);
        };
        auto frame = [&] { w.frame(); };
        auto timed = [](int frames, auto&& one) { return LevelWindow::timed(frames, one); };
        set(high);
        for (int i = 0; i < 30; ++i) frame();  // programs built, buffers made
        GraphicsQuality::Choice chosen = high;
        double mean = 0;
        if (big) {
            mean = timed(30, frame) / 30.0;
            chosen = GraphicsQuality::choose(mean, high, {}, {});
            set(chosen);
            for (int i = 0; i < 10; ++i) frame();
        }
        // The cameras' own rectangles, put back (on those still there) for the cases that draw the 3D.
        std::vector<std::pair<Camera*, Rect>> views;
        auto show3d = [&](bool on) {
            if (on) {
                for (Camera* c : renderer.cameras())
                    for (auto& [was, r] : views)
                        if (was == c) c->viewport = r;
                views.clear();
            } else if (views.empty()) {
                for (Camera* c : renderer.cameras()) {
                    views.emplace_back(c, c->viewport);
                    c->viewport = Rect{};
                }
            }
            set(on ? chosen : GraphicsQuality::Choice{chosen.quality, 100});
        };
        // The floor waits for the clear before the swap (which would wait for it anyway), so its
        // two halves can be told apart.
        double clearSeconds = 0, swapSeconds = 0;
        auto floorFrame = [&] {
            w.platform->pumpEvents();
            const auto t0 = std::chrono::steady_clock::now();
            renderer.drawFrame();
            GlContext::finish();
            const auto t1 = std::chrono::steady_clock::now();
            w.platform->window().swap();
            clearSeconds += std::chrono::duration<double>(t1 - t0).count();
            swapSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        };
        struct Part {
            const char* name;
            bool draw3d, ui, sim;
        };
        const Part parts[] = {{"floor", false, false, false},
                              {"sim", false, false, true},
                              {"ui", false, true, true},
                              {"3d", true, false, true},
                              {"full", true, true, true}};
        constexpr int kParts = int(std::size(parts));
        constexpr int kBlock = 10;
        double seconds[kParts] = {};
        for (auto _ : state)
            for (int i = 0; i < kParts; ++i) {
                show3d(parts[i].draw3d);
                w.platform->setUiPainted(parts[i].ui);
                frame();  // the switch's own frame is not counted
                seconds[i] += parts[i].sim ? timed(kBlock, frame) : timed(kBlock, floorFrame);
            }
        show3d(true);
        w.platform->setUiPainted(true);
        const double frames = double(state.iterations()) * kBlock;
        for (int i = 0; i < kParts; ++i) {
            const double ms = seconds[i] / frames * 1e3;
            state.counters[std::string(parts[i].name) + "_ms"] = ms;
            state.counters[std::string(parts[i].name) + "_fps"] = 1e3 / ms;
        }
        state.counters["floor_clear_ms"] = clearSeconds / frames * 1e3;
        state.counters["floor_swap_ms"] = swapSeconds / frames * 1e3;
        const std::string setting = std::string(chosen.quality == RenderQuality::High ? "high" : "low") + " at " +
                                    std::to_string(chosen.scalePercent) + " %";
        state.SetLabel(big ? "first run: " + setting + " (" + std::to_string(int(mean * 1000 + 0.5)) +
                                 " ms a frame on high at 100 %)"
                           : setting);
    }
    if (!w.error.empty()) state.SkipWithError(("the level does not run in a window: " + w.error).c_str());
}
BENCHMARK(BM_LevelFrameParts)
    ->ArgNames({"w", "h"})
    ->Args({2400, 1080})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(6);

}  // namespace
