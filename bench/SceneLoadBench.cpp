// Loading and tearing down a scene of 4,000 and of 20,000 objects, each with a mesh and every other
// one with a box collider (a scene may hold 10,000 colliders at most; in blocks of 100: one with 99
// children), in turns within one run: the scene read from its
// text, built, one physics step and one frame, then every object destroyed. Target: linear, the
// larger within 5x the smaller (`ratio_20000_to_4000`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "support/World.h"

using namespace skipper;

namespace {

// Every object a crate; every hundredth stands for its block and the 99 after it are its children.
std::string sceneOf(int objects) {
    const std::string mesh =
        "{\"type\": \"MeshRenderer\", \"fields\": {\"mesh\": {\"shape\": \"box\", \"size\": [2, 2, 2]},"
        " \"materials\": [{\"name\": \"crate\", \"color\": [0.6, 0.4, 0.2, 1]}]}}";
    const std::string collider = "{\"type\": \"BoxCollider\", \"fields\": {\"size\": [2, 2, 2]}}";
    std::string text = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        const int block = i / 100;
        const bool head = i % 100 == 0;
        text += std::string(i ? "," : "") + "{\"id\": " + std::to_string(i + 1) + ", \"name\": \"Crate\", ";
        if (head)
            text += "\"transform\": {\"position\": [" + std::to_string(block % 50 * 40) + ", 0, " +
                    std::to_string(block / 50 * 40) + "]}, ";
        else
            text += "\"parent\": " + std::to_string(block * 100 + 1) + ", \"transform\": {\"position\": [" +
                    std::to_string(i % 10 * 3) + ", 0, " + std::to_string(i / 10 % 10 * 3) + "]}, ";
        // Colliders on every other one: a scene may hold at most 10,000.
        text += "\"components\": [" + (i % 2 == 0 ? collider + ", " : std::string()) + mesh + "]}";
    }
    return text + "]}";
}

double loadAndTearDown(const std::string& text) {
    test::World world;
    const auto t0 = std::chrono::steady_clock::now();
    SceneManager::loadNow("Crates", SceneFile::prepareText(text, "crates.json"));
    world.step(1, 0.02f);
    Engine::reset();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SceneLoadLinear(benchmark::State& state) {
    const std::string small = sceneOf(4000), large = sceneOf(20000);
    double smallSeconds = 0, largeSeconds = 0;
    try {
        for (auto _ : state) {
            smallSeconds += loadAndTearDown(small);
            largeSeconds += loadAndTearDown(large);
        }
    } catch (const std::exception& e) {
        return state.SkipWithError((std::string("the crates do not load: ") + e.what()).c_str());
    }
    const double n = double(state.iterations());
    state.counters["ms_4000"] = smallSeconds / n * 1e3;
    state.counters["ms_20000"] = largeSeconds / n * 1e3;
    state.counters["ratio_20000_to_4000"] = largeSeconds / smallSeconds;
    state.SetLabel(
        "load, a step and a frame, teardown; 4,000 against 20,000 objects with a mesh, half with a collider");
}
BENCHMARK(BM_SceneLoadLinear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
