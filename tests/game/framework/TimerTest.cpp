// The timer on the engine's clocks, through real frames. Frames of 1/16 s keep every time exact.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/framework/Timer.h"
#include "game/framework/UpdatableExtensions.h"
#include "support/World.h"

using namespace skipper;
using namespace Packages::TimeManagement;
using skipper::test::World;
using Status = Timer::TimerStatus;

namespace {

using Events = std::vector<std::string>;

struct Listener {
    Events events;
    bool throwOnStarted = false, throwOnDone = false;
    void started(Timer&) {
        // Recorded before the throw below, so a failing subscriber still shows that its event was
        // raised.
        events.push_back("started");
        if (throwOnStarted) throw std::runtime_error("started subscriber failed");
    }
    void done(Timer&) {
        events.push_back("done");
        if (throwOnDone) throw std::runtime_error("done subscriber failed");
    }
    void stopped(Timer&) { events.push_back("stopped"); }
};

constexpr float kFrame = 0.0625f;

class TimerTest : public ::testing::Test {
protected:
    std::shared_ptr<Timer> make(float duration, bool realtime = false, bool start = false) {
        // Created unstarted even when start is set: Started is raised inside Start(), so a timer
        // started by Create would fire it before the listener is attached.
        auto t = Timer::Create(duration, realtime, false);
        listen(*t);
        if (start) t->Start();
        return t;
    }
    void listen(Timer& t) {
        t.Started.Subscribe({&listener, &Listener::started});
        t.Done.Subscribe({&listener, &Listener::done});
        t.Stopped.Subscribe({&listener, &Listener::stopped});
    }
    // The cast rounds down, so spans have to be multiples of kFrame; 0.9375 gives exactly 15
    // frames.
    void seconds(float s) { world.step(int(s / kFrame), kFrame); }
    // The time manager holds a running timer: one reference more than ours.
    static bool registered(const std::shared_ptr<Timer>& t) { return t.use_count() > 1; }

    World world;
    Listener listener;
};

TEST_F(TimerTest, RunsItsSpanOnTheScaledClockAndCompletes) {
    // Moves the clock away from zero, so a start time of 10 cannot be confused with one that was
    // never set.
    seconds(10);
    ASSERT_EQ(Time::time(), 10.0);
    auto t = make(2);
    EXPECT_EQ(t->Status(), Status::None);
    t->Start();
    EXPECT_EQ(t->Status(), Status::InProgress);
    EXPECT_TRUE(registered(t));
    EXPECT_EQ(t->StartTime(), 10.0f);
    EXPECT_EQ(t->EndTime(), 12.0f);
    seconds(1);
    EXPECT_EQ(t->Progress(), 0.5f);
    EXPECT_EQ(t->TimeLeft(), 1.0f);
    // Brings the clock to 11.9375, one frame short of the end at 12.
    seconds(0.9375f);
    EXPECT_EQ(t->Status(), Status::InProgress);
    seconds(kFrame);  // the first frame at 12
    EXPECT_EQ(t->Progress(), 1.0f);
    EXPECT_EQ(t->TimeLeft(), 0.0f);
    EXPECT_EQ(t->Status(), Status::Stopped);
    EXPECT_FALSE(registered(t));
    EXPECT_EQ(listener.events, (Events{"started", "done"})) << "the end of a span raises Done, not Stopped";
    seconds(1);
    EXPECT_EQ(listener.events.size(), 2u);
}

TEST_F(TimerTest, ScaledClockStopsWithTheEnginesTimeScaleAndRealtimeDoesNot) {
    struct Case {
        bool realtime;
        float progressAfterOneSecond;
    };
    // With the engine's scale at 0 the scaled clock stands still, while the realtime one covers 1
    // s of 2, a progress of 0.5.
    Time::setTimeScale(0);
    for (Case c : {Case{false, 0.0f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(c.realtime ? "realtime" : "scaled");
        auto t = make(2, c.realtime, true);
        seconds(1);
        EXPECT_EQ(t->Progress(), c.progressAfterOneSecond);
        EXPECT_EQ(t->Status(), Status::InProgress);
    }
}

TEST_F(TimerTest, ProgressAfterStartIsTheLastRecalculatedValue) {
    auto t = make(1);
    t->Start();
    EXPECT_EQ(t->Progress(), 0.0f);
    seconds(1);
    ASSERT_EQ(t->Status(), Status::Stopped);
    // Start sets new times but leaves the stored progress alone, so the 1 of the finished run is
    // visible until the next frame recalculates it as 0.0625 / 1.
    t->Start();
    EXPECT_EQ(t->Progress(), 1.0f) << "restarted after its end: not yet recalculated";
    EXPECT_EQ(t->Status(), Status::InProgress);
    EXPECT_TRUE(registered(t));
    seconds(kFrame);
    EXPECT_EQ(t->Progress(), 0.0625f);
}

TEST_F(TimerTest, StartingARunningTimerRestartsItFromNow) {
    auto t = make(2, false, true);
    seconds(1);
    t->Start();
    EXPECT_EQ(t->StartTime(), 1.0f);
    EXPECT_EQ(t->EndTime(), 3.0f);
    // The restart at 1 moved the end to 3; this reaches 2.9375, past the old end of 2, and the
    // timer still runs.
    seconds(1.9375f);
    EXPECT_EQ(t->Status(), Status::InProgress);
    seconds(kFrame);
    EXPECT_EQ(t->Status(), Status::Stopped);
    EXPECT_EQ(listener.events, (Events{"started", "started", "done"}));
}

TEST_F(TimerTest, SettersKeepTheirPartnerAndEndATimerWhoseEndHasPassed) {
    // A 10 s timer started at 10, changed at 16.
    struct Case {
        const char* name;
        void (Timer::*set)(float);
        float value;
        float start, duration, end;
        bool ends;
        float progress, timeLeft;
    };
    // Setting the duration keeps the start and moves the end, setting the end keeps the start and
    // changes the duration, and setting the start keeps the end. At 16, a duration of 8 has 6 / 8
    // = 0.75 behind it, an end of 26 makes 6 / 16 = 0.375, and a start of 14 leaves 6 s up to 20,
    // of which 2 have passed.
    const Case cases[] = {
        {"duration 5: ended at once", &Timer::SetDuration, 5, 10, 5, 15, true, 1, 0},
        {"duration 8", &Timer::SetDuration, 8, 10, 8, 18, false, 0.75f, 2},
        {"end 12: ended at once", &Timer::SetEndTime, 12, 10, 2, 12, true, 1, 0},
        {"end 26", &Timer::SetEndTime, 26, 10, 16, 26, false, 0.375f, 10},
        {"start 14", &Timer::SetStartTime, 14, 14, 6, 20, false, 1 - 4.0f / 6, 4},
    };
    seconds(10);
    std::vector<std::shared_ptr<Timer>> timers;
    for (size_t i = 0; i < std::size(cases); ++i) timers.push_back(Timer::Create(10, false, true));
    seconds(6);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        Timer& t = *timers[i];
        // Local to each round, which is why it is unsubscribed at the end: the timers in the
        // vector live longer than it does.
        Listener l;
        t.Done.Subscribe({&l, &Listener::done});
        (t.*c.set)(c.value);
        EXPECT_EQ(t.StartTime(), c.start);
        EXPECT_EQ(t.Duration(), c.duration);
        EXPECT_EQ(t.EndTime(), c.end);
        EXPECT_FLOAT_EQ(t.Progress(), c.progress);
        EXPECT_EQ(t.TimeLeft(), c.timeLeft);
        EXPECT_EQ(t.Status(), c.ends ? Status::Stopped : Status::InProgress);
        EXPECT_EQ(registered(timers[i]), !c.ends);
        EXPECT_EQ(l.events, c.ends ? Events{"done"} : Events{});
        t.Done.Unsubscribe({&l, &Listener::done});
    }
}

TEST_F(TimerTest, ChangingAnEndedTimerWhoseEndStaysPastEndsItAgain) {
    auto t = make(1, false, true);
    seconds(2);
    ASSERT_EQ(listener.events, (Events{"started", "done"}));
    // The timer ran from 0 to 1 and the clock is at 2. An end of 1.5 is past as well, so the
    // setter raises Done a second time at once, without registering the timer.
    t->SetEndTime(1.5f);
    EXPECT_EQ(listener.events, (Events{"started", "done", "done"}));
    EXPECT_FALSE(registered(t));
}

TEST_F(TimerTest, NegativeDurationIsRefusedAndChangesNothing) {
    EXPECT_THROW(Timer::Create(-1, false, true), std::invalid_argument);
    EXPECT_FALSE(Scene::find("TimeManager")) << "no timer was made, so nothing registered";
    auto t = make(3, false, true);
    seconds(1);
    try {
        t->SetDuration(-1);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("duration"), std::string::npos) << e.what();
    }
    // The refused value left no trace: duration, end and state are those of the running 3 s timer.
    EXPECT_EQ(t->Duration(), 3.0f);
    EXPECT_EQ(t->EndTime(), 3.0f);
    EXPECT_EQ(t->Status(), Status::InProgress);
}

TEST_F(TimerTest, StopEndsAtOnceWhateverTheState) {
    auto idle = make(1);
    idle->Stop();
    EXPECT_EQ(idle->Status(), Status::Stopped);
    // Stopping an already stopped timer raises Stopped again.
    idle->Stop();
    EXPECT_EQ(listener.events, (Events{"stopped", "stopped"}));

    listener.events.clear();
    auto running = make(1, false, true);
    seconds(0.5f);
    running->Stop();
    EXPECT_EQ(running->Status(), Status::Stopped);
    EXPECT_FALSE(registered(running));
    seconds(1);
    EXPECT_EQ(listener.events, (Events{"started", "stopped"}));
    EXPECT_EQ(running->Progress(), 0.5f) << "no longer recalculated";
    // The clock is at 1.5 and the timer's end was 1. OnUpdate does not look at the stopped state,
    // so it recalculates the progress and raises Done.
    UpdatableExtensions::OnUpdate(*running);  // the per-frame operation, reached through its interface
    EXPECT_EQ(running->Progress(), 1.0f);
    EXPECT_EQ(listener.events, (Events{"started", "stopped", "done"}));
}

TEST_F(TimerTest, ZeroLengthTimerEndsAtItsFirstUpdate) {
    auto t = make(0, false, true);
    EXPECT_TRUE(registered(t));
    // Start does not end a span of zero; the first update does, and it reports a progress of 1
    // instead of dividing zero by zero. Shortening a running timer to zero, as below, ends it
    // within the setter.
    seconds(kFrame);
    EXPECT_EQ(t->Progress(), 1.0f);
    EXPECT_EQ(t->Status(), Status::Stopped);
    EXPECT_FALSE(registered(t));
    EXPECT_EQ(listener.events, (Events{"started", "done"}));

    auto shortened = make(5, false, true);
    shortened->SetDuration(0);
    EXPECT_EQ(shortened->Status(), Status::Stopped);
}

TEST_F(TimerTest, UnreferencedRunningTimerRunsToItsEnd) {
    std::weak_ptr<Timer> weak;
    {
        auto t = make(1, false, true);
        // A weak pointer adds no reference, so after the block only the time manager's share keeps
        // the timer alive.
        weak = t;
    }
    ASSERT_FALSE(weak.expired());
    seconds(1);
    EXPECT_EQ(listener.events, (Events{"started", "done"}));
    EXPECT_TRUE(weak.expired()) << "released once unregistered";
}

TEST_F(TimerTest, SubscriberExceptionsAreNotCaughtByTheTimer) {
    listener.throwOnStarted = true;
    auto t = make(1);
    EXPECT_THROW(t->Start(), std::runtime_error);
    // The exception leaves Start() after the state and the registration are set, so the timer runs
    // on and can still reach its Done.
    EXPECT_EQ(t->Status(), Status::InProgress);
    EXPECT_TRUE(registered(t)) << "registered before Started was raised";

    listener.throwOnDone = true;
    // The exception from Done passes through the timer's update into the manager's pass, which
    // treats it like that of any failing updatable.
    seconds(1);
    EXPECT_TRUE(world.logged("std::runtime_error: done subscriber failed")) << "the time manager logs it";
    EXPECT_FALSE(registered(t)) << "and drops the timer";
}

}  // namespace
