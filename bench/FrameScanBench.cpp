// What the renderer and the canvas save by keeping lists instead of looking through the scene each
// frame, on the level headless (the recording device), side by side in one run.
//
// Render step: `lists` draws a frame as the renderer does, from the renderables that joined it;
// `scan` draws the same frame after the walk the renderer used to make every frame (every
// component of every object tried as a sky, a sea, a light, a wake, shore foam and spray).
// `scan_vs_lists` is scan's time over lists'.
//
// Canvas: `once` lays the canvases out once and answers a hit test per button and per pointer,
// as a frame does now; `per_query` lays them out afresh for each of those tests, as every hit test
// and button tint used to (the old walk also worked each element's layout out from the root, so it
// cost more than this). `per_query_vs_once` is the one's time over the other's.
// Measured on a shared machine (the level's 890 objects, 13 queries a frame): lists 102-107 us,
// scan 265-272 us, scan_vs_lists 2.5-2.6; once 23-25 us, per_query 192-204 us, per_query_vs_once
// 8.2-8.3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/ShoreFoam.h"
#include "engine/render/Sky.h"
#include "engine/render/Spray.h"
#include "engine/render/Wake.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "support/World.h"

using namespace skipper;

namespace {

using Clock = std::chrono::steady_clock;

// The walk the renderer used to make each frame.
int sceneWalk() {
    int found = 0;
    for (SceneObject* o : Scene::objects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) continue;
        for (auto& c : o->components()) {
            const Component* k = c.get();
            found += dynamic_cast<const Sky*>(k) != nullptr;
            found += dynamic_cast<const SeaSurface*>(k) != nullptr;
            found += dynamic_cast<const Light*>(k) != nullptr;
            found += dynamic_cast<const Wake*>(k) != nullptr;
            found += dynamic_cast<const ShoreFoam*>(k) != nullptr;
            found += dynamic_cast<const Spray*>(k) != nullptr;
        }
    }
    return found;
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_RenderStepListsAndScanSideBySide(benchmark::State& state) {
    test::World world;
    world.load("Game");
    world.step(10);
    Renderer& renderer = Renderer::instance();
    renderer.setQuality(RenderQuality::High);
    constexpr int kBlock = 20;
    double lists = 0, scan = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) renderer.drawFrame();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            benchmark::DoNotOptimize(sceneWalk());
            renderer.drawFrame();
        }
        const auto t2 = Clock::now();
        lists += seconds(t0, t1);
        scan += seconds(t1, t2);
    }
    renderer.setQuality(RenderQuality::Low);
    const double frames = double(state.iterations()) * kBlock;
    state.counters["lists_us"] = lists / frames * 1e6;
    state.counters["scan_us"] = scan / frames * 1e6;
    state.counters["scan_vs_lists"] = scan / lists;
    state.counters["objects"] = double(Scene::objects().size());
}
BENCHMARK(BM_RenderStepListsAndScanSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_CanvasLayoutOnceAndPerQuerySideBySide(benchmark::State& state) {
    test::World world;
    world.load("Game");
    world.step(10);
    std::vector<Canvas*> canvases;
    for (auto& c : Scene::findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) canvases.push_back(c.get());
    // A tint asked per button, and two fingers down.
    const int queries = int(Scene::findObjectsOfType<Button>().size()) + 2;
    const glm::vec2 at(640, 360);
    double once = 0, perQuery = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            CanvasLayout layout;
            layout.gather(canvases);
            layout.layOut();
            for (int q = 0; q < queries; ++q) benchmark::DoNotOptimize(layout.hitTest(at));
        }
        const auto t1 = Clock::now();
        for (int q = 0; q < queries; ++q) {
            CanvasLayout layout;
            layout.gather(canvases);
            layout.layOut();
            benchmark::DoNotOptimize(layout.hitTest(at));
        }
        const auto t2 = Clock::now();
        once += seconds(t0, t1);
        perQuery += seconds(t1, t2);
    }
    const double n = double(state.iterations());
    state.counters["once_us"] = once / n * 1e6;
    state.counters["per_query_us"] = perQuery / n * 1e6;
    state.counters["per_query_vs_once"] = perQuery / once;
    state.counters["queries"] = queries;
}
BENCHMARK(BM_CanvasLayoutOnceAndPerQuerySideBySide)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}  // namespace
