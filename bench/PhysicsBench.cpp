// One physics step of a scene laid out like a level: the ferry with its mark sensors, end marks,
// parking markers and ramps; five berths with their triggers; two quays; a water volume; nineteen
// cars, three of them driving, eight waiting on the quay and eight stowed on the deck.
// Target: a whole step within 1 ms on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <malloc.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleInput.h"
#include "support/World.h"

using namespace skipper;

namespace {

Handle<SceneObject> box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false,
                        Handle<SceneObject> parent = {}, const char* tag = nullptr) {
    auto o = SceneObject::create(name, parent);
    if (parent)
        o->transform().setLocalPosition(at);
    else
        o->transform().setPosition(at);
    auto c = o->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    if (tag) o->setTag(tag);
    return o;
}

Handle<SceneObject> car(const std::string& name, glm::vec3 at, float heading) {
    auto o = SceneObject::create(name);
    o->setTag("Cars");
    o->transform().setPosition(at);
    o->transform().setEulerAngles({0, heading, 0});
    o->addComponent<RigidBody>()->mass = 1200;
    auto chassis = o->addComponent<BoxCollider>();
    chassis->size = {1.7f, 0.8f, 4.0f};
    chassis->center = {0, 0.85f, 0};
    o->addComponent<CarController>();
    return o;
}

struct Level {
    Handle<RigidBody> ferry;
    int bodies = 0;

    Level() {
        // Quays (tops at y = 0) and the sea.
        box("QuayA", {0, -1, -40}, {80, 2, 40});
        box("QuayB", {0, -1, 420}, {80, 2, 40});
        box("Water", {0, -6, 190}, {600, 10, 600}, true, {}, "Water");

        // Five berths, each a pier with its berth trigger and a bow-or-stern detector.
        for (int n = 1; n <= 5; ++n) {
            float z = 40.0f + 60.0f * (n - 1);
            box("Pier" + std::to_string(n), {-14, 0, z}, {4, 4, 40});
            box("Prichal" + std::to_string(n), {-6, 0, z}, {14, 6, 44}, true, {}, "Prichal");
            box("Check" + std::to_string(n), {-6, 0, z + 22}, {14, 6, 2}, true);
        }

        // The ferry, floating at the first berth, with deck, walls, ramps and sensors.
        auto f = SceneObject::create("Ferry");
        f->transform().setPosition({-6, 0, 40});
        ferry = f->addComponent<RigidBody>();
        ferry->mass = 200000;
        ferry->drag = 0.5f;
        ferry->angularDrag = 2;
        ferry->useGravity = false;
        ferry->freezePosition = {false, true, false};
        ferry->freezeRotation = {true, false, true};
        auto hull = f->addComponent<BoxCollider>();
        hull->size = {12, 3, 40};
        hull->center = {0, -0.5f, 0};
        box("WallL", {-5.8f, 2, 0}, {0.4f, 2, 36}, false, f);
        box("WallR", {5.8f, 2, 0}, {0.4f, 2, 36}, false, f);
        box("FrontRamp", {0, 1, 21}, {6, 0.2f, 4}, false, f);
        box("BackRamp", {0, 1, -21}, {6, 0.2f, 4}, false, f);
        const glm::vec3 sensors[] = {{-6.5f, 0, 0}, {6.5f, 0, 0}, {0, 0, 0}, {0, 0, 19}, {0, 0, -19}};
        for (int i = 0; i < 5; ++i) box("Sensor" + std::to_string(i), sensors[i], {1, 2, 1}, true, f);
        box("BowMark", {0, 0, 20}, {2, 2, 1}, true, f, "FrontMark");
        box("SternMark", {0, 0, -20}, {2, 2, 1}, true, f, "BackMark");
        for (int i = 0; i < 3; ++i) {
            box("FrontDot" + std::to_string(i), {0, 1.5f, 12.0f - 8 * i}, {3, 1, 3}, true, f, "FerrysDots");
            box("BackDot" + std::to_string(i), {0, 1.5f, -12.0f + 8 * i}, {3, 1, 3}, true, f, "FerrysDots");
        }
        bodies = 1;

        // Cars: three driving round on the quay, eight waiting there, eight stowed aboard.
        for (int i = 0; i < 19; ++i) {
            std::string name = "Car" + std::to_string(i);
            if (i < 3) {
                auto c = car(name, {-20.0f + 20 * i, 0.05f, -40}, 90.0f * i);
                c->getComponent<CarController>()->engineRunning = true;
            } else if (i < 11) {
                auto c = car(name, {-30.0f + 7 * (i - 3), 0.05f, -25}, 0);
                c->getComponent<CarController>()->setEnabled(false);
            } else {
                int k = i - 11;
                auto c = car(name, {-6.0f + (k % 2 ? 2.5f : -2.5f), 1.6f, 40.0f - 15 + 4.2f * (k / 2)}, 0);
                auto cc = c->getComponent<CarController>();
                cc->handBrakeInput = 1;
                cc->isDriverControl = false;
                c->getComponent<RigidBody>()->isKinematic = true;
                c->setParent(f);
            }
            ++bodies;
        }
    }
};

void BM_PhysicsStepOfALevel(benchmark::State& state) {
    test::World world;
    VehicleInput::reset();
    VehicleInput::setThrottle(1);
    VehicleInput::setSteering(0.4f);
    Level level;
    // Let everything settle: cars onto their wheels, the drivers under way.
    for (int i = 0; i < 100; ++i) world.step(1, Time::kFixedStep);
    for (auto _ : state) {
        level.ferry->addRelativeForce({0, 0, 200000});
        level.ferry->addTorque({0, 50000, 0});
        Physics::simulate(Time::kFixedStep);
    }
    state.counters["bodies"] = level.bodies;
    state.counters["per_body"] =
        benchmark::Counter(level.bodies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    VehicleInput::reset();
}
BENCHMARK(BM_PhysicsStepOfALevel)->Unit(benchmark::kMicrosecond);

// The first steps of N crates that a scene put in one spot, beside the same crates a metre apart
// on a grid: how much more the pile costs in time and heap. Bullet keeps about 2.7 KB for every
// touching pair (contact manifold and solver rows), and a pile touches pairwise: without a bound
// on touching pairs, 1,000 crates took 1.65 GB and 16 s for five frames. Target: the pile of 1,000
// within ten times the spread crates' heap (it grows with N, not N squared).
void crates(benchmark::State& state, bool piled) {
    const int n = int(state.range(0));
    double heapMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = mallinfo2().uordblks;
        {
            test::World world;
            for (int i = 0; i < n; ++i) {
                auto o = SceneObject::create("Crate");
                o->transform().setPosition(piled ? glm::vec3(0, 1, 0) : glm::vec3(2.0f * (i % 32), 1, 2.0f * (i / 32)));
                o->addComponent<RigidBody>()->mass = 10;
                o->addComponent<BoxCollider>()->size = {1, 1, 1};
            }
            world.step(1, Time::kFixedStep);
            state.ResumeTiming();
            for (int i = 0; i < 5; ++i) Physics::simulate(Time::kFixedStep);
            state.PauseTiming();
            heapMb = std::max(heapMb, double(mallinfo2().uordblks - before) / (1 << 20));
        }
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heapMb;
}
void BM_CratesInOnePile(benchmark::State& state) { crates(state, true); }
void BM_CratesApart(benchmark::State& state) { crates(state, false); }
BENCHMARK(BM_CratesInOnePile)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CratesApart)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// A physics step of the level above with 200 more cars parked on a quay of their own (controllers
// off, standing still) against the level alone, each built afresh in turn within one run. The
// steps are timed once every parked car has come to rest on its wheels and sleeps (some rock on
// their springs for several seconds after they are put down; `parked_asleep` counts those that
// slept when the timing began). Each world times blocks of steps and keeps its median block, each
// iteration builds both worlds one after the other, and the row reports the median of the
// iterations' ratios (with the lowest and highest), so a spike on a busy machine moves neither
// side alone. Target: parked_vs_none within 1.5.
double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double secondsPerStep(int parkedCars, int& asleep) {
    test::World world;
    VehicleInput::reset();
    VehicleInput::setThrottle(1);
    Level level;
    box("CarPark", {400, -1, 0}, {320, 2, 320});
    std::vector<Handle<CarController>> parked;
    for (int i = 0; i < parkedCars; ++i) {
        parked.push_back(car("Parked" + std::to_string(i), {260.0f + 14 * (i % 20), 0.05f, -140.0f + 14 * (i / 20)}, 0)
                             ->getComponent<CarController>());
        parked.back()->setEnabled(false);
    }
    auto sleeping = [&] {
        return int(std::count_if(parked.begin(), parked.end(), [](auto& c) { return c->asleep(); }));
    };
    for (int i = 0; i < 3000 && (i < 200 || sleeping() < parkedCars); ++i) world.step(1, Time::kFixedStep);
    asleep = sleeping();
    constexpr int blocks = 7, steps = 100;
    std::vector<double> perStep;
    for (int b = 0; b < blocks; ++b) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) {
            level.ferry->addRelativeForce({0, 0, 200000});
            Physics::simulate(Time::kFixedStep);
        }
        perStep.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / steps);
    }
    VehicleInput::reset();
    return medianOf(perStep);
}

void BM_ParkedCars(benchmark::State& state) {
    std::vector<double> parked, none, ratios;
    int asleep = 0, unused = 0;
    for (auto _ : state) {
        none.push_back(secondsPerStep(0, unused));
        parked.push_back(secondsPerStep(200, asleep));
        ratios.push_back(parked.back() / none.back());
    }
    state.counters["parked_us_per_step"] = medianOf(parked) * 1e6;
    state.counters["none_us_per_step"] = medianOf(none) * 1e6;
    state.counters["parked_vs_none"] = medianOf(ratios);
    state.counters["lowest_ratio"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["highest_ratio"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["parked_asleep"] = asleep;
    state.SetLabel(
        "a level's physics step with 200 more cars parked (controllers off, asleep) against none; median of " +
        std::to_string(ratios.size()) + " pairs of runs");
}
BENCHMARK(BM_ParkedCars)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
