// The touch dispatcher: which control a new touch goes to, and how fingers leave.
#include <gtest/gtest.h>

#include "TouchFixture.h"
#include "engine/core/SceneObject.h"
#include "game/piloting/Control.h"
#include "game/piloting/TouchController.h"
#include "support/World.h"

using namespace skipper;
using State = Control::ControlState;
using Prio = Control::Priority;

namespace {

using Fixture = piloting_test::TouchFixture;
using piloting_test::OpenControl;

}  // namespace

TEST(TouchController, OverlapGoesOnlyToTheControlOrderedFirst) {
    struct Case {
        State firstState, secondState;
        Prio firstPrio, secondPrio;
        int winner;  // 0: first made, 1: second made
    };
    const Case cases[] = {
        {State::World, State::Control, Prio::High, Prio::Low, 1},
        {State::Control, State::World, Prio::Low, Prio::High, 0},
        {State::Control, State::Control, Prio::Middle, Prio::High, 1},
        {State::World, State::World, Prio::High, Prio::Middle, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        Handle<OpenControl> controls[2] = {f.control({0, 0, 300, 300}, c.firstState, c.firstPrio),
                                           f.control({100, 100, 300, 300}, c.secondState, c.secondPrio)};
        f.world.step();
        f.down(1, {150, 150});
        f.world.step(2);
        EXPECT_TRUE(controls[c.winner]->hasTouches()) << "case winner " << c.winner;
        EXPECT_FALSE(controls[1 - c.winner]->hasTouches()) << "case winner " << c.winner;
    }
}

TEST(TouchController, TouchThatBeginsOutsideNeverReachesAControl) {
    Fixture f;
    auto wheel = f.control({0, 0, 200, 200});
    f.world.step();
    f.down(1, {250, 100});
    f.world.step(2);
    f.move(1, {150, 100});
    f.world.step(2);
    f.move(1, {100, 120});
    f.world.step(2);
    EXPECT_FALSE(wheel->hasTouches());
}

TEST(TouchController, EndedOrCanceledTouchLeavesEveryControl) {
    for (bool canceled : {false, true}) {
        Fixture f;
        auto a = f.control({0, 0, 200, 200}), b = f.control({400, 0, 200, 200});
        f.world.step();
        f.down(3, {50, 50});
        f.world.step(2);
        b->AddFinger(3);  // listed where it never began
        f.world.step();
        ASSERT_TRUE(a->hasTouches());
        ASSERT_TRUE(b->hasTouches());
        const glm::vec2 at = f.screen({60, 60});
        f.world.input().queueAt(0, [=](InputState& s) { s.touchUp(3, at, canceled); });
        f.world.step();
        // Still reported this frame as ended; gone from both lists, so not listed next frame.
        f.world.step();
        f.down(3, {700, 500});  // the same id again, outside both
        f.world.step(2);
        EXPECT_FALSE(a->hasTouches()) << (canceled ? "canceled" : "ended");
        EXPECT_FALSE(b->hasTouches()) << (canceled ? "canceled" : "ended");
    }
}

TEST(TouchController, TouchesOfOneFrameAreHandedOverInTheEnginesOrder) {
    Fixture f;
    auto wheel = f.control({0, 0, 300, 300});
    f.world.step();
    f.down(8, {10, 10});
    f.down(2, {20, 20});
    f.down(5, {30, 30});
    f.world.step(2);
    ASSERT_EQ(wheel->touchCount(), 3);
    EXPECT_EQ(wheel->GetTouch(0).fingerId, 8);
    EXPECT_EQ(wheel->GetTouch(1).fingerId, 2);
    EXPECT_EQ(wheel->GetTouch(2).fingerId, 5);
}

TEST(TouchController, FingerThatBeginsAgainBelongsToOneControlOnce) {
    struct Case {
        glm::vec2 again;  // where the second begin of the same finger lands
        int onWheel;      // records the wheel holds after it
    };
    // The first begin's end was never reported: the engine restarts the finger.
    const Case cases[] = {{{120, 120}, 1}, {{700, 500}, 0}};
    for (const Case& c : cases) {
        Fixture f;
        auto wheel = f.control({0, 0, 300, 300});
        f.world.step();
        f.down(0, {100, 100});
        f.world.step(2);
        f.down(0, c.again);
        f.world.step(2);
        EXPECT_EQ(wheel->touchCount(), c.onWheel);
        // After its end the id is free: reused outside the wheel, it does not steer it.
        f.up(0, c.again);
        f.world.step(2);
        f.down(0, {900, 600});
        f.world.step(2);
        EXPECT_EQ(wheel->touchCount(), 0);
    }
}
