// The time manager's per-frame pass over 1,000 registered objects, against a plain loop of virtual
// calls over the same objects in the same run. Targets: within 4x of the plain loop (the bucket
// lookup per call is part of the design), and no allocation in a pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "game/framework/TimeManager.h"
#include "support/World.h"

namespace {
using Packages::TimeManagement::IUpdatable;
using Packages::TimeManagement::TimeManager;

struct Ticker : IUpdatable {
    long ticks = 0;
    // Out of line: the compiler would otherwise inline it into the plain loop by guessing the type,
    // and the baseline would no longer be a loop of calls.
    [[gnu::noinline]] void OnUpdate() override { ++ticks; }
};

struct Population {
    explicit Population(int n) {
        for (int i = 0; i < n; ++i) {
            tickers.push_back(std::make_shared<Ticker>());
            TimeManager::AddUpdatable(tickers.back().get());
            plain.push_back(tickers.back().get());
        }
        manager = TimeManager::Instance();
        world.step(1);
    }
    void pass() { manager->onFrame(); }
    void plainLoop() {
        for (IUpdatable* u : plain) u->OnUpdate();
    }

    skipper::test::World world;
    std::vector<std::shared_ptr<Ticker>> tickers;
    std::vector<IUpdatable*> plain;
    skipper::Handle<TimeManager> manager;
};

template <class F>
double secondsFor(int repeats, F&& f) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TimeManagerFramePass(benchmark::State& state) {
    Population pop(int(state.range(0)));
    long allocations = 0;
    {
        bench::AllocationCounter counter;
        for (auto _ : state) pop.pass();
        allocations = counter.count();
    }
    state.counters["allocs_per_pass"] = double(allocations) / double(state.iterations());

    // The ratio to the plain loop, measured here side by side: the best of a few rounds each.
    double passBest = 1e9, plainBest = 1e9;
    for (int round = 0; round < 5; ++round) {
        passBest = std::min(passBest, secondsFor(200, [&] { pop.pass(); }));
        plainBest = std::min(plainBest, secondsFor(200, [&] { pop.plainLoop(); }));
    }
    state.counters["ratio_to_plain_loop"] = passBest / plainBest;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(pop.tickers.front()->ticks);
}
BENCHMARK(BM_TimeManagerFramePass)->Arg(1000);

void BM_FrameworkPlainVirtualLoop(benchmark::State& state) {
    Population pop(int(state.range(0)));
    for (auto _ : state) pop.plainLoop();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(pop.tickers.front()->ticks);
}
BENCHMARK(BM_FrameworkPlainVirtualLoop)->Arg(1000);

}  // namespace
