// Frames per second of the harbour in a 1280 x 720 window with vsync off, on whatever GL the machine
// has (llvmpipe without a GPU), seen from the harbour's own camera with the ferry, its on-screen
// controls, the level UI and the bay with its cars; a row whose scene does not load fails with the
// loader's error. Target: 60 frames per second or more. The profiled run waits for the GPU after the
// 3D and after the UI, so the split says where a frame goes: simulation (input, behaviours, physics),
// 3D drawing, UI drawing and the swap. The empty window is the baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/RuntimeOptions.h"
#include "engine/app/WindowPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/presentation/Optimizer.h"

using namespace skipper;

namespace {

// The scenes folder the game finds its level in: the harbour's parts are included from there.
std::filesystem::path scenesFolder() {
    if (auto file = SceneFile::locate("Game")) return std::filesystem::absolute(file->parent_path());
    return std::filesystem::absolute("scenes");
}

struct Window {
    std::unique_ptr<WindowPlatform> platform;
    std::string error;
    std::string label;
    std::string lastFailure;
    int quiet = 0;

    Window() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        quiet = Log::addSink([](LogLevel, std::string_view) {});
        PreferenceStore::openInMemory();
        RuntimeOptions o;
        o.windowWidth = 1280;
        o.windowHeight = 720;
        o.vsync = false;
        try {
            platform = std::make_unique<WindowPlatform>(o);
        } catch (const std::exception& e) {
            error = std::string("no window: ") + e.what();
        }
    }
    ~Window() {
        Engine::reset();
        platform.reset();
        PreferenceStore::close();
        Log::removeSink(quiet);
    }

    // The harbour seen from its own camera, with the ferry, its controls and the level's UI. The ferry
    // refers to the cars in the bay, to its chase camera and to the overview, so those come too; the
    // chase camera is switched off after the load so that the harbour's own camera draws the picture.
    void loadHarbour() {
        const std::vector<std::string> parts{"HarbourView.json", "Ferry.json", "Controls.json", "LevelUi.json",
                                             "CargoUi.json",     "Bay.json",   "Cameras.json",  "Overview.json"};
        if (!tryLoad(parts)) {
            error = "the harbour scene does not load: " + lastFailure;
            return;
        }
        for (auto& camera : Scene::findObjectsOfType<Camera>())
            if (camera->object()->findComponent<ChaseCamera>()) camera->setEnabled(false);
        for (auto& p : parts) label += (label.empty() ? "" : " + ") + p;
    }

    bool tryLoad(const std::vector<std::string>& parts) {
        // A scene of includes only, read as if it lay beside the level: its includes are the level's own.
        std::string text = "{\"include\": [";
        for (size_t i = 0; i < parts.size(); ++i) text += std::string(i ? ", " : "") + "\"game/" + parts[i] + "\"";
        text += "], \"objects\": []}";
        try {
            SceneManager::loadNow("HarbourBench",
                                  SceneFile::prepareText(text, (scenesFolder() / "HarbourBench.json").string()));
            return true;
        } catch (const std::exception& e) {
            lastFailure = e.what();
            return false;
        }
    }

    void frame() {
        platform->pumpEvents();
        Engine::frame(platform->frameDelta());
    }
};

void fpsCounters(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EmptyWindowFrame(benchmark::State& state) {
    Window w;
    if (!w.platform) return state.SkipWithError(w.error.c_str());
    for (int i = 0; i < 10; ++i) w.frame();
    for (auto _ : state) w.frame();
    fpsCounters(state);
}
// Fixed counts of frames: a window's first frames are far slower than the rest, which throws the
// library's own guess of how many iterations fill a time off.
BENCHMARK(BM_EmptyWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

void BM_HarbourFrame(benchmark::State& state) {
    Window w;
    if (!w.platform) return state.SkipWithError(w.error.c_str());
    w.loadHarbour();
    if (!w.error.empty()) return state.SkipWithError(w.error.c_str());
    for (int i = 0; i < 30; ++i) w.frame();  // meshes uploaded, pictures and fonts made
    for (auto _ : state) w.frame();
    fpsCounters(state);
    const RenderStats s = Renderer::instance().device().stats();
    if (s.drawCalls == 0) return state.SkipWithError("the harbour drew nothing");
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = double(s.triangles);
    state.counters["culled"] = Renderer::instance().lastCulledCount();
    state.counters["ui_vertices"] = w.platform->painter().lastVertexCount();
    state.SetLabel(w.label);
}
BENCHMARK(BM_HarbourFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

void BM_HarbourFrameSplit(benchmark::State& state) {
    Window w;
    if (!w.platform) return state.SkipWithError(w.error.c_str());
    w.loadHarbour();
    if (!w.error.empty()) return state.SkipWithError(w.error.c_str());
    w.platform->setProfiling(true);
    for (int i = 0; i < 30; ++i) w.frame();
    double total = 0, draw3d = 0, ui = 0, swap = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w.frame();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const auto& t = w.platform->lastFrameTimes();
        draw3d += t.draw3d;
        ui += t.ui;
        swap += t.present;
    }
    const double n = double(state.iterations());
    state.counters["sim_ms"] = (total - draw3d - ui - swap) / n * 1e3;
    state.counters["draw3d_ms"] = draw3d / n * 1e3;
    state.counters["ui_ms"] = ui / n * 1e3;
    state.counters["swap_ms"] = swap / n * 1e3;
    if (Renderer::instance().device().stats().drawCalls == 0) return state.SkipWithError("the harbour drew nothing");
    fpsCounters(state);
    state.SetLabel(w.label);
}
BENCHMARK(BM_HarbourFrameSplit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace

namespace {

// The whole level scene as the game loads it (the overview included), on the graphics setting
// named, its decorations switched by distance from the ferry (`Optimizer`) or, as the baseline of
// the same run, every decoration drawn. The counters say how many draw calls and decorations a
// frame has; the times say what that costs.
void BM_LevelFrame(benchmark::State& state, bool optimise, RenderQuality quality) {
    Window w;
    if (!w.platform) return state.SkipWithError(w.error.c_str());
    try {
        SceneManager::loadNow("Game");
    } catch (const std::exception& e) {
        return state.SkipWithError((std::string("the level does not load: ") + e.what()).c_str());
    }
    Renderer::instance().setQuality(quality);
    for (int i = 0; i < 60; ++i) w.frame();  // every managed object visited at least once
    if (!optimise) {
        for (auto& o : Scene::findObjectsOfType<Optimizer>()) o->on = false;
        for (SceneObject* o : Scene::objects())
            if (o->compareTag("Decoration")) o->setActive(true);
        for (int i = 0; i < 10; ++i) w.frame();
    }
    int drawn = 0, decorations = 0;
    for (SceneObject* o : Scene::objects())
        if (o->compareTag("Decoration")) {
            ++decorations;
            drawn += o->activeSelf();
        }
    for (auto _ : state) w.frame();
    fpsCounters(state);
    state.counters["draw_calls"] = Renderer::instance().device().stats().drawCalls;
    state.counters["decorations_drawn"] = drawn;
    state.counters["decorations"] = decorations;
    Renderer::instance().setQuality(RenderQuality::Low);
}
BENCHMARK_CAPTURE(BM_LevelFrame, optimised_low, true, RenderQuality::Low)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, optimised_high, true, RenderQuality::High)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_LevelFrame, every_decoration_high, false, RenderQuality::High)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

}  // namespace
