// The cost of the high graphics setting: the whole level (five berths, the cars, the overview
// camera) in a 1280 x 720 window with vsync off, drawn on low, on high without wake or shore foam
// (shadows, detail, fine ripples, grade), on high without its detail materials (markings, panes,
// wear), on high (all of it), and on high with the ferry's spray kept in the air, side by side in
// one run, and on high with every mesh drawn in full however far off (no coarser far copies).
// `*_vs_low` is a case's frame time over the low case's; `foam_cost`, `detail_cost` and
// `spray_cost` are high's over high without foam, high's over high without detail, and high with
// spray over high; `far_copies_gain` is high without the far copies over high. Target: 60 frames
// a second or more on high, high_vs_low near 1.1 to 1.2. Measured on llvmpipe (15 threads, a
// shared machine), the overview redrawn every second frame: low 76-81 fps, high 65-70 (high_vs_low
// 1.13-1.21), high without foam 69-74; detail and spray within 2 % of high; far_copies_gain 1.05
// at a load of 16.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "bench/LevelWindow.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShoreFoam.h"
#include "engine/render/Spray.h"
#include "engine/render/Wake.h"

using namespace skipper;

namespace {

enum class Look { Low, NoFoam, NoDetail, High, WithSpray, NoFarCopies };
constexpr const char* kLookNames[] = {"low",  "high_no_foam", "high_no_detail",
                                      "high", "high_spray",   "high_no_far_copies"};
constexpr Look kLooks[] = {Look::Low, Look::NoFoam, Look::NoDetail, Look::High, Look::WithSpray, Look::NoFarCopies};
constexpr int kLookCount = int(std::size(kLooks));

// One window and one level; each iteration draws a block of frames in each case in turn, so a
// machine whose load changes (a shared one) weighs on every case alike.
void BM_LevelLookSideBySide(benchmark::State& state) {
    LevelWindow window(1280, 720);
    if (window.error.empty()) {
        // The ferry waits at its berth at the start; foam as at full speed, so its cost is in. Every
        // vessel's, shown or not yet: the level shows its ferry only after the first frames.
        std::vector<Handle<Wake>> wakes;
        for (SceneObject* o : Scene::objects())
            for (auto& w : o->getComponents<Wake>()) wakes.push_back(w);
        for (auto& w : wakes) {
            w->minSpeed = -2;
            w->fullSpeed = -1;
        }
        auto shores = Scene::findObjectsOfType<ShoreFoam>();
        auto sprays = Scene::findObjectsOfType<Spray>();
        bool spraying = false;
        auto frame = [&] {
            // A crash's worth of spray at the bow, thrown again as soon as it has fallen.
            if (spraying)
                for (auto& s : sprays)
                    if (!s->showing())
                        s->burst(s->transform().position() + s->transform().forward() * 15.0f,
                                 s->transform().forward());
            window.frame();
        };
        // Renderers drawn in detail materials only: switched off, high is drawn without them.
        std::vector<Handle<MeshRenderer>> details;
        for (SceneObject* o : Scene::objects())
            for (auto& r : o->getComponents<MeshRenderer>()) {
                bool all = !r->materials.empty();
                for (auto& m : r->materials) all = all && m && m->detail;
                if (all) details.push_back(r);
            }
        auto setLook = [&](Look look) {
            Renderer::instance().setQuality(look == Look::Low ? RenderQuality::Low : RenderQuality::High);
            const bool foam = look != Look::Low && look != Look::NoFoam;
            for (auto& w : wakes) w->setEnabled(foam);
            for (auto& f : shores) f->setEnabled(foam);
            for (auto& r : details) r->setEnabled(look != Look::NoDetail);
            spraying = look == Look::WithSpray;
            Renderer::instance().setFarCopies(look != Look::NoFarCopies);
        };
        for (Look look : kLooks) {
            setLook(look);
            for (int i = 0; i < 20; ++i) frame();  // programs built, maps made
        }
        constexpr int kBlock = 10;
        double seconds[kLookCount] = {};
        for (auto _ : state)
            for (Look look : kLooks) {
                setLook(look);
                frame();  // the switch's own frame is not counted
                const auto started = std::chrono::steady_clock::now();
                for (int i = 0; i < kBlock; ++i) frame();
                seconds[int(look)] += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            }
        Renderer::instance().setFarCopies(true);
        const double frames = double(state.iterations()) * kBlock;
        for (int i = 0; i < kLookCount; ++i) {
            state.counters[std::string(kLookNames[i]) + "_ms"] = seconds[i] / frames * 1e3;
            state.counters[std::string(kLookNames[i]) + "_fps"] = frames / seconds[i];
            if (i > 0) state.counters[std::string(kLookNames[i]) + "_vs_low"] = seconds[i] / seconds[0];
        }
        state.counters["foam_cost"] = seconds[int(Look::High)] / seconds[int(Look::NoFoam)];
        state.counters["detail_cost"] = seconds[int(Look::High)] / seconds[int(Look::NoDetail)];
        state.counters["spray_cost"] = seconds[int(Look::WithSpray)] / seconds[int(Look::High)];
        state.counters["far_copies_gain"] = seconds[int(Look::NoFarCopies)] / seconds[int(Look::High)];
        state.counters["draw_calls"] = Renderer::instance().device().stats().drawCalls;
    }
    if (!window.error.empty()) state.SkipWithError(("the level does not run in a window: " + window.error).c_str());
}
BENCHMARK(BM_LevelLookSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);

}  // namespace
