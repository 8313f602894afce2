/*
 * Runs coroutines that belong to a behaviour and checks when their steps happen and what ends
 * them. Each routine of Runner writes to the shared log as it goes, so a test starts one, steps
 * the World and reads the log and the returned handle. The first step runs inside startRoutine,
 * and later ones run one per frame. Deactivating the object, stopping, or an exception ends a
 * routine for good.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "support/World.h"

using namespace skipper;
using skipper::test::World;

namespace {
struct Runner : Behaviour {
    std::vector<std::string> log;
    RoutineHandle inner;
    Routine Inner() {
        log.push_back("inner 1");
        co_await NextFrame{};
        log.push_back("inner 2");
        co_await NextFrame{};
        log.push_back("inner done");
    }
    Routine Outer() {
        log.push_back("outer start");
        // Kept in a field so that the test can query the inner routine too. Its first step has
        // already run when the wait begins.
        inner = startRoutine(Inner());
        co_await inner;
        log.push_back("outer after inner");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    // Starts a routine whose first step stops every routine of this behaviour, this one included.
    Routine StartsItsOwnStopper() {
        log.push_back("A before");
        // The stopper's first step runs inside this call, so the calling routine is marked as
        // stopped while it is still in the middle of its own step.
        startRoutine(StopsAll());
        log.push_back("A after");  // the step goes on to its next suspension
        co_await NextFrame{};
        log.push_back("A resumed");
    }
    Routine StopsAll() {
        stopAllRoutines();
        log.push_back("B stopped all");
        co_await NextFrame{};
        log.push_back("B resumed");
    }
    Routine Throws() {
        log.push_back("before");
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};
}  // namespace

TEST(Routines, FirstStepRunsInsideStartAndWaitsForAnotherRoutine) {
    World world;
    auto r = SceneObject::create("r")->addComponent<Runner>();
    RoutineHandle outer = r->startRoutine(r->Outer());
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer start", "inner 1"}));
    EXPECT_TRUE(outer.running());
    world.step(1);
    EXPECT_EQ(r->log.back(), "inner 2");
    world.step(1);
    // The inner routine ends in this pass; the outer one resumes at the next.
    EXPECT_EQ(r->log.back(), "inner done");
    EXPECT_FALSE(r->inner.running());
    world.step(1);
    EXPECT_EQ(r->log.back(), "outer after inner");
    EXPECT_FALSE(outer.running());
}

TEST(Routines, EndWithTheirObject) {
    World world;
    auto r = SceneObject::create("r")->addComponent<Runner>();
    auto h = r->startRoutine(r->Forever());
    world.step(2);
    // One tick from startRoutine itself and one from each of the two frames.
    EXPECT_EQ(r->log.size(), 3u);
    r->object()->setActive(false);
    EXPECT_FALSE(h.running());
    r->object()->setActive(true);
    world.step(2);
    EXPECT_EQ(r->log.size(), 3u) << "a deactivated routine does not come back";
    auto h2 = r->startRoutine(r->Forever());
    SceneObject::destroy(r->object());
    // Destruction waits for the end of the frame, so a frame is needed before the handle is
    // checked.
    world.step(1);
    EXPECT_FALSE(h2.running());
}

TEST(Routines, AFaultEndsTheRoutineAndIsLogged) {
    World world;
    auto r = SceneObject::create("r")->addComponent<Runner>();
    auto h = r->startRoutine(r->Throws());
    // The first frame resumes the routine and it throws; the other two must pass without it.
    world.step(3);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(world.logged("runtime_error in routine of"));
    EXPECT_TRUE(world.logged("boom"));
}

TEST(Routines, StoppingARoutineInTheMiddleOfItsStepEndsItAtItsNextSuspension) {
    World world;
    auto r = SceneObject::create("r")->addComponent<Runner>();
    auto a = r->startRoutine(r->StartsItsOwnStopper());
    EXPECT_EQ(r->log, (std::vector<std::string>{"A before", "B stopped all", "A after"}));
    EXPECT_FALSE(a.running());
    world.step(2);
    EXPECT_EQ(r->log.size(), 3u) << "neither routine runs again";
    // Stopped routines are also dropped from the global count, not just skipped.
    EXPECT_EQ(Routines::runningCount(), 0u);
}
