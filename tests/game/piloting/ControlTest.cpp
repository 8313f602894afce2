// The touch-control registry: ordering of controls, rectangle edges, and each frame's touch records.
#include <gtest/gtest.h>

#include <vector>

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

// Tests how touch controls are ordered, how the dispatcher hands a finger to a control, and how a
// control turns its fingers into touch records. Most tests build a TouchFixture, create controls
// through it and step once so that they start and register. They then put fingers into the world's
// input and step again before reading the records, since those are refreshed per frame and not at
// the call. The comparer's result is reduced to its sign here, because the size of the number
// carries no meaning.
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(ControlComparer, OrdersControlStateFirstThenHigherPriority) {
    struct Case {
        State xs;
        Prio xp;
        State ys;
        Prio yp;
        int expected;  // sign: -1 x first, 1 y first, 0 equal
    };
    // State outweighs priority: a World control with High still comes after a Control one with
    // Low. Priority decides only within one state. A state value of 7 gives 1 on either side, so
    // the result for it does not flip when x and y are swapped.
    const Case cases[] = {
        {State::World, Prio::High, State::Control, Prio::Low, 1},
        {State::Control, Prio::Low, State::World, Prio::High, -1},
        {State::Control, Prio::Middle, State::Control, Prio::High, 1},
        {State::Control, Prio::High, State::Control, Prio::Middle, -1},
        {State::World, Prio::Low, State::World, Prio::Middle, 1},
        {State::World, Prio::High, State::World, Prio::Low, -1},
        {State::Control, Prio::Low, State::Control, Prio::Low, 0},
        {State::World, Prio::High, State::World, Prio::High, 0},
        {State(7), Prio::High, State::Control, Prio::Low, 1},
        {State::Control, Prio::High, State(7), Prio::Low, 1},
    };
    Fixture f;
    Control::ControlComparer comparer;
    for (const Case& c : cases) {
        // No frame is stepped here, so the comparer works on state and priority alone, without the
        // controls having started.
        auto x = f.control({}, c.xs, c.xp), y = f.control({}, c.ys, c.yp);
        EXPECT_EQ(sign(comparer.Compare(*x, *y)), c.expected)
            << "x " << int(c.xs) << "/" << int(c.xp) << ", y " << int(c.ys) << "/" << int(c.yp);
    }
}

TEST(ControlComparer, DispatcherKeepsTheWholeListSorted) {
    Fixture f;
    // Registered in a scrambled order, one by one as their starts come.
    const std::vector<std::pair<State, Prio>> order = {{State::World, Prio::Low},    {State::Control, Prio::Middle},
                                                       {State::World, Prio::High},   {State::Control, Prio::Low},
                                                       {State::World, Prio::Middle}, {State::Control, Prio::High}};
    for (auto [s, p] : order) f.control({}, s, p);
    // The controls register when they start, which happens in this step; before it the list would
    // not hold them.
    f.world.step();
    std::vector<std::pair<State, Prio>> got;
    for (auto& c : f.dispatcher->registered()) got.emplace_back(c->state, c->priority);
    // Both Control and World run from High to Low, with the whole Control group in front.
    const std::vector<std::pair<State, Prio>> expected = {{State::Control, Prio::High}, {State::Control, Prio::Middle},
                                                          {State::Control, Prio::Low},  {State::World, Prio::High},
                                                          {State::World, Prio::Middle}, {State::World, Prio::Low}};
    EXPECT_EQ(got, expected);
}

TEST(Control, LeftAndTopEdgesAreInsideRightAndBottomAreNot) {
    struct Case {
        glm::vec2 point;  // top-left coordinates
        bool inside;
    };
    // The rectangle spans x from 100 up to but not including 150, and y from 200 up to but not
    // including 240. So 149.9 is inside and 150 is out. Two controls that share an edge therefore
    // never both claim a point on it.
    const Rect rect{100, 200, 50, 40};
    const Case cases[] = {
        {{100, 200}, true},    {{149.9f, 239.9f}, true}, {{125, 220}, true},
        {{150, 220}, false},   {{125, 240}, false},      {{150, 240}, false},
        {{99.9f, 220}, false}, {{125, 199.9f}, false},   {{100, 239.99f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Control::RectContains(rect, c.point), c.inside) << c.point.x << "," << c.point.y;
        // The dispatcher hands a finger over by the same rule, from engine coordinates.
        Fixture f;
        auto control = f.control(rect);
        f.world.step();
        f.world.input().touchDown(1, f.screen(c.point));
        // Two frames pass before reading, so that the finger is handed over and the control's
        // records are refreshed.
        f.world.step(2);
        EXPECT_EQ(control->hasTouches(), c.inside) << "dispatched at " << c.point.x << "," << c.point.y;
    }
}

TEST(Control, TouchPositionsInTopLeftAndRelativeCoordinates) {
    struct Case {
        glm::vec2 point;  // top-left coordinates
        glm::vec2 relative;
    };
    const Rect rect{100, 200, 50, 40};
    // The relative position is the distance from the top-left corner divided by the size: for
    // (140, 230) that is 40 / 50 = 0.8 and 30 / 40 = 0.75.
    const Case cases[] = {{{100, 200}, {0, 0}}, {{125, 220}, {0.5f, 0.5f}}, {{140, 230}, {0.8f, 0.75f}}};
    for (const Case& c : cases) {
        Fixture f;
        auto control = f.control(rect);
        f.world.step();
        f.world.input().touchDown(1, f.screen(c.point));
        f.world.step(2);
        ASSERT_EQ(control->touchCount(), 1);
        EXPECT_FLOAT_EQ(control->GetTouchPosition(0).x, c.point.x);
        EXPECT_FLOAT_EQ(control->GetTouchPosition(0).y, c.point.y);
        EXPECT_NEAR(control->GetRelativeTouchPosition(0).x, c.relative.x, 1e-5);
        EXPECT_NEAR(control->GetRelativeTouchPosition(0).y, c.relative.y, 1e-5);
    }
}

TEST(Control, TouchRecordsFollowFingersInOrderOfArrival) {
    Fixture f;
    auto control = f.control();
    f.world.step();
    f.world.input().touchDown(4, {10, 10});
    f.world.input().touchDown(7, {20, 20});
    f.world.step();
    // Handed over by hand, 7 before 4, and 9 that the engine does not report.
    control->AddFinger(7);
    control->AddFinger(9);
    control->AddFinger(4);
    // AddFinger only lists an id; the step builds the records from the fingers the input reports.
    // Finger 9 is listed but not down, so it gets none, and the order 7, 4 is that of the
    // AddFinger calls and not of the touches.
    f.world.step();
    ASSERT_EQ(control->touchCount(), 2);
    EXPECT_EQ(control->GetTouch(0).fingerId, 7);
    EXPECT_EQ(control->GetTouch(1).fingerId, 4);
    // An index past the last record throws instead of returning an empty touch.
    EXPECT_THROW(control->GetTouch(2), ReferenceFault);

    // The same finger handed over twice yields two records; each removal takes one copy.
    control->AddFinger(7);
    f.world.step();
    // The list is now 7, 9, 4, 7, which makes three records as 9 is still not down.
    EXPECT_EQ(control->touchCount(), 3);
    control->RemoveFinger(7);
    f.world.step();
    EXPECT_EQ(control->touchCount(), 2);
    control->RemoveFinger(7);
    control->RemoveFinger(7);  // absent now: nothing
    f.world.step();
    ASSERT_EQ(control->touchCount(), 1);
    EXPECT_EQ(control->GetTouch(0).fingerId, 4);

    // Finger 9 stayed listed though never reported. Put down anew outside the control, it is freed
    // rather than picked up: a reused id does not reach a control it never touched.
    f.world.input().touchDown(9, {30, 30});
    f.world.step(2);
    ASSERT_EQ(control->touchCount(), 1);
    EXPECT_EQ(control->GetTouch(0).fingerId, 4);
}

TEST(Control, SwitchedOffControlKeepsItsLastTouchesButStillReceivesFingers) {
    Fixture f;
    auto control = f.control({0, 0, 200, 200});
    f.world.step();
    f.world.input().touchDown(1, f.screen({50, 50}));
    f.world.step(2);
    ASSERT_EQ(control->touchCount(), 1);
    // Switching off the owner stops the refresh of the records, but the dispatcher goes on adding
    // fingers to the control.
    control->owner().setActive(false);
    f.world.input().touchUp(1, f.screen({50, 50}));
    f.world.step(2);
    EXPECT_EQ(control->touchCount(), 1);  // not refreshed while off
    // Finger 2 lands while the control is off. It is listed without a record, so the count does
    // not show it yet.
    f.world.input().touchDown(2, f.screen({60, 60}));
    f.world.step(2);
    control->owner().setActive(true);
    // The first frame after switching on rebuilds the records: finger 1 was lifted meanwhile and
    // drops out, and finger 2 appears.
    f.world.step();
    ASSERT_EQ(control->touchCount(), 1);
    EXPECT_EQ(control->GetTouch(0).fingerId, 2);
}

TEST(Control, WithoutADispatcherItsStartSaysWhatIsMissing) {
    test::World world;
    // A plain world is used instead of the fixture, which would bring a dispatcher with it.
    SceneObject::create("lonely")->addComponent<OpenControl>();
    world.step();
    EXPECT_TRUE(world.logged("no TouchController in the scene")) << (world.log().empty() ? "" : world.log()[0].text);
}
