// One headless frame with 1,000 behaviours against a plain loop of virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "support/World.h"

using namespace skipper;

namespace {
struct Spinner : Behaviour {
    float angle = 0;
    void onFrame() override { angle += 0.5f; }
};

constexpr int kBehaviours = 1000;

void BM_PlainVirtualLoop(benchmark::State& state) {
    test::World world;
    std::vector<Behaviour*> all;
    for (int i = 0; i < kBehaviours; ++i) all.push_back(SceneObject::create("s")->addComponent<Spinner>().get());
    for (auto _ : state) {
        for (Behaviour* b : all) b->onFrame();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_behaviour"] = benchmark::Counter(double(state.iterations()) * kBehaviours,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
    test::World world;
    for (int i = 0; i < kBehaviours; ++i) SceneObject::create("s")->addComponent<Spinner>();
    world.step(2);  // starts done; the scene runs
    long frameAllocations = 0;
    {
        bench::AllocationCounter allocations;
        for (auto _ : state) Engine::frame(0.001f);  // below a physics step: the frame's own cost
        // Read before the counters below are made: their names are allocations of the bench's own.
        frameAllocations = allocations.count();
    }
    state.counters["ns_per_behaviour"] = benchmark::Counter(double(state.iterations()) * kBehaviours,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(frameAllocations) / double(state.iterations());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
