/*
 * Builds small UI trees under one canvas and checks where elements land, which of them a point
 * hits, and what a press, click or drag sends to them. Geometry is read at once through
 * screenRect, hitTest and drawItems, while touches and the mouse go into the world's input and
 * take effect in the next step. The numbers assume a 1280 by 720 screen with the y axis up, so the
 * canvas centre is (640, 360). Probe components record the events and bound calls that reach them.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "support/SceneTestTypes.h"
#include "support/World.h"

using namespace skipper;
using scenetest::Probe;

namespace {

struct CanvasTest : ::testing::Test {
    test::World world;
    Handle<SceneObject> canvas;

    void SetUp() override {
        canvas = SceneObject::create("Canvas");
        canvas->addComponent<Canvas>();
    }

    // An image `size` big with its centre `at` canvas units from the canvas centre.
    Handle<SceneObject> element(const std::string& name, glm::vec2 at, glm::vec2 size,
                                Handle<SceneObject> parent = {}) {
        // Without a parent it goes straight under the canvas. Siblings made later lie above
        // earlier ones and children above their parent, so the order of calls decides which
        // element a point hits.
        auto o = SceneObject::create(name, parent ? parent : canvas);
        auto rt = o->addComponent<RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        o->addComponent<UiImage>();
        return o;
    }

    std::string hitName(glm::vec2 p) {
        auto h = CanvasSystem::instance().hitTest(p);
        return h ? h->name() : "-";
    }

    void tap(glm::vec2 p, int finger = 1) {
        world.input().touchDown(finger, p);
        world.step();
        world.input().touchUp(finger, p);
        world.step();
    }
};

TEST_F(CanvasTest, LayoutScalesTheReferenceResolutionToTheScreenHeight) {
    auto e = element("E", {100, 50}, {200, 100});
    // The centre is (640 + 100, 360 + 50) = (740, 410); taking off half the size gives the corner
    // (640, 360).
    EXPECT_EQ(e->getComponent<RectTransform>()->screenRect(), (Rect{640, 360, 200, 100}));

    Screen::set(1920, 1080, 0);
    EXPECT_EQ(e->getComponent<RectTransform>()->screenRect(), (Rect{960, 540, 300, 150}));
    Screen::set(1280, 720, 0);

    // Stretched between the anchors, less the size delta, which the pivot shares out.
    auto s = element("S", {0, 0}, {-20, -20});
    auto rt = s->getComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // 1280 - 20 by 720 - 20 is 1260 by 700. A centred pivot leaves 10 on each side; the pivot (0,
    // 0) below keeps the lower left corner in place and takes the whole 20 from the right and the
    // top.
    EXPECT_EQ(rt->screenRect(), (Rect{10, 10, 1260, 700}));
    rt->pivot = {0, 0};
    EXPECT_EQ(rt->screenRect(), (Rect{0, 0, 1260, 700}));
}

TEST_F(CanvasTest, RotationTurnsTheCornersCounterClockwise) {
    auto e = element("E", {0, 0}, {200, 100});
    e->getComponent<RectTransform>()->rotation = 90;
    auto c = e->getComponent<RectTransform>()->screenCorners();
    // The bottom-left corner (-100, -50) from the centre turns to (50, -100).
    EXPECT_NEAR(c[0].x, 640 + 50, 1e-3);
    EXPECT_NEAR(c[0].y, 360 - 100, 1e-3);
    // The two points are chosen so that an unturned element, 200 by 100, would give the opposite
    // answers.
    EXPECT_EQ(hitName({640 + 45, 360 + 95}), "E");  // now 100 wide and 200 tall
    EXPECT_EQ(hitName({640 + 95, 360 + 45}), "-");
}

TEST_F(CanvasTest, HitTestingTakesTheTopmostTouchSensitiveElement) {
    auto a = element("A", {0, 0}, {200, 200});          // 540..740 x 260..460
    element("AChild", {-50, 0}, {100, 100}, a);         // 540..640 x 310..410
    element("B", {100, 0}, {200, 200});                 // a later sibling: above A and its child
    auto glass = element("Glass", {0, 0}, {400, 400});  // on top of all, lets touches through
    // Glass, Off and Hidden are passed over for different reasons: raycastTarget off, the
    // component disabled, the object inactive. Off and Hidden lie on A and were made after it, so
    // they would win if they counted.
    glass->getComponent<UiImage>()->raycastTarget = false;
    auto off = element("Off", {-90, 80}, {10, 10});
    off->getComponent<UiImage>()->setEnabled(false);
    auto hidden = element("Hidden", {-80, -80}, {10, 10});
    hidden->setActive(false);

    struct Case {
        glm::vec2 p;
        const char* hit;
    };
    // Edges belong to the element: x = 540 hits A and 539.5 does not. At x = 640 the child's right
    // edge and B's left edge meet, and B wins as the later sibling.
    const Case cases[] = {
        {{540, 300}, "A"},                             // on A's left edge
        {{539.5f, 300}, "-"},                          // just outside it
        {{560, 460}, "A"},                             // top edge
        {{560, 460.5f}, "-"}, {{635, 360}, "AChild"},  // the child over its parent
        {{645, 360}, "B"},                             // B's left edge, over the child
        {{640, 360}, "B"},                             // the edge B and the child share
        {{550, 440}, "A"},                             // under a disabled image
        {{560, 280}, "A"},                             // under an inactive one
        {{460, 360}, "-"},                             // only the touch-insensitive glass is there
    };
    for (const Case& c : cases) EXPECT_EQ(hitName(c.p), c.hit) << c.p.x << "," << c.p.y;
}

// The layout is made once a frame; within a frame it is made again once the hierarchy or the
// screen has changed, or once the game's handlers have run in the pointer step.
TEST_F(CanvasTest, TheFramesLayoutFollowsChangesWithinTheFrame) {
    element("Low", {0, 0}, {200, 200});
    auto high = element("High", {0, 0}, {100, 100});
    auto probe = high->addComponent<Probe>();
    world.step();
    EXPECT_EQ(hitName({640, 360}), "High");
    high->setActive(false);
    EXPECT_EQ(hitName({640, 360}), "Low") << "turned inactive";
    high->setActive(true);
    EXPECT_EQ(hitName({640, 360}), "High") << "active again";
    auto top = element("Top", {0, 0}, {50, 50});
    EXPECT_EQ(hitName({640, 360}), "Top") << "made";
    Screen::set(1920, 1080, 0);
    // At 1.5 times the size High spans 885 to 1035 and Top 922.5 to 997.5, so x = 1000 hits High.
    // Back at 1280 wide, even Low ends at 740.
    EXPECT_EQ(hitName({1000, 540}), "High") << "on a larger screen";
    Screen::set(1280, 720, 0);
    EXPECT_EQ(hitName({1000, 540}), "-");

    // A click moves Top aside; a finger landing in the same frame presses what lies there now.
    auto btnObj = element("Btn", {-300, 0}, {100, 40});
    btnObj->addComponent<Button>()->onClick.addListener(
        [&] { top->getComponent<RectTransform>()->anchoredPosition = {400, 0}; });
    world.input().touchDown(1, {340, 360});
    world.step();
    // The release and the new press go into one frame. The click moves Top to x = 1040, which
    // changes neither hierarchy nor screen, so the layout has to be made again after the handler
    // for finger 2 to land on High.
    world.input().touchUp(1, {340, 360});
    world.input().touchDown(2, {640, 360});
    world.step();
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down"}));
}

TEST_F(CanvasTest, AClickRunsTheBoundCallsInOrderAndAFaultDoesNotStopTheRest) {
    auto btnObj = element("Btn", {0, 0}, {100, 40});
    auto probe = btnObj->addComponent<Probe>();
    auto other = SceneObject::create("Other");
    auto button = btnObj->addComponent<Button>();
    button->onClick.addCall(btnObj, "Test::Probe", "SetInt", 7);
    // Placed second so that the calls after it show whether the fault stopped the list.
    button->onClick.addCall(btnObj, "Test::Probe", "Boom");
    button->onClick.addCall(btnObj, "Test::Probe", "SetFloat", 2.5f);
    button->onClick.addCall(btnObj, "Test::Probe", "SetBool", true);
    button->onClick.addCall(btnObj, "Test::Probe", "SetString", std::string("x"));
    button->onClick.addCall(btnObj, "Test::Probe", "SetObject", other);
    button->onClick.addCall(btnObj, "Test::Probe", "Count");
    int heard = 0;
    button->onClick.addListener([&] { ++heard; });

    tap({640, 360});
    EXPECT_EQ(probe->intValue, 7);
    EXPECT_EQ(probe->floatValue, 2.5f);
    EXPECT_TRUE(probe->boolValue);
    EXPECT_EQ(probe->stringValue, "x");
    EXPECT_EQ(probe->objectValue.get(), other.get());
    EXPECT_EQ(probe->count, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(world.logged("boom from a bound call"));
    EXPECT_TRUE(world.logged("Test::Probe.Boom"));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(CanvasTest, APressOnALabelClicksTheButtonBelowIt) {
    auto btnObj = element("Btn", {0, 0}, {100, 40});
    auto probe = btnObj->addComponent<Probe>();
    btnObj->addComponent<Button>()->onClick.addCall(btnObj, "Test::Probe", "Count");
    // The label lies on top and takes the hit but has no handler, so the press goes up to its
    // parent.
    element("Label", {0, 0}, {80, 20}, btnObj);
    tap({640, 360});
    EXPECT_EQ(probe->count, 1);
}

TEST_F(CanvasTest, OnlyAReactingButtonClicksAndOnlyWhenReleasedOverIt) {
    auto btnObj = element("Btn", {0, 0}, {100, 40});
    auto probe = btnObj->addComponent<Probe>();
    auto button = btnObj->addComponent<Button>();
    button->onClick.addCall(btnObj, "Test::Probe", "Count");

    button->setEnabled(false);  // its click component switched off
    tap({640, 360});
    EXPECT_EQ(probe->count, 0);
    EXPECT_EQ(button->state(), Button::State::Disabled);

    button->setEnabled(true);
    button->interactable = false;
    tap({640, 360});
    EXPECT_EQ(probe->count, 0);

    button->interactable = true;
    world.input().touchDown(1, {640, 360});
    world.step();
    EXPECT_EQ(button->state(), Button::State::Pressed);
    world.input().touchMove(1, {900, 360});
    world.step();
    // (900, 360) is outside the button's 590 to 690, so it leaves the pressed state while the
    // finger is still down.
    EXPECT_EQ(button->state(), Button::State::Normal);
    world.input().touchUp(1, {900, 360});
    world.step();
    EXPECT_EQ(probe->count, 0);

    tap({640, 360});
    EXPECT_EQ(probe->count, 1);

    // The mouse clicks as well when no finger is down.
    world.input().mouseMove({640, 360});
    world.input().mouseDown();
    world.step();
    world.input().mouseUp();
    world.step();
    EXPECT_EQ(probe->count, 2);
}

TEST_F(CanvasTest, DragsBeginPastTheThresholdAndCarryTheMovementSinceThePreviousDragEvent) {
    auto area = element("Area", {0, 0}, {400, 200});
    auto probe = area->addComponent<Probe>();
    glm::vec2 p{640, 360};
    world.input().touchDown(3, p);
    world.step();
    world.input().touchMove(3, p + glm::vec2(3, 0));  // within the threshold: no drag yet
    world.step();
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down"}));
    world.input().touchMove(3, p + glm::vec2(15, 0));
    world.step();
    world.step();  // not moving: no drag event
    world.input().touchMove(3, p + glm::vec2(27, 3));
    world.step();
    world.input().touchMove(3, p + glm::vec2(42, 5));
    world.step();
    world.input().touchUp(3, p + glm::vec2(42, 5));
    world.step();

    // Here the object that was pressed also takes the drag, and it still gets its click on
    // release; a button inside a swipe area, as in the next test, does not.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "end", "up", "click"}));
    // The first delta reaches back to the press: 15, not the 12 since the small move of 3. Then 27
    // - 15 = 12 and 42 - 27 = 15.
    EXPECT_EQ(probe->dragDeltas, (std::vector<glm::vec2>{{15, 0}, {12, 3}, {15, 2}}));
}

TEST_F(CanvasTest, ASwipeThatBeginsOnAButtonGoesToTheAreaAndDoesNotClick) {
    auto area = element("Area", {0, 0}, {400, 200});
    auto swipe = area->addComponent<Probe>();
    auto btnObj = element("Btn", {0, 0}, {100, 40}, area);
    // The counter stands apart because a Probe on the button would take the drag itself, and the
    // swipe would not reach Area.
    auto counter = SceneObject::create("Counter");
    auto probe = counter->addComponent<Probe>();
    btnObj->addComponent<Button>()->onClick.addCall(counter, "Test::Probe", "Count");
    world.input().touchDown(1, {640, 360});
    world.step();
    world.input().touchMove(1, {660, 360});
    world.step();
    EXPECT_EQ(btnObj->getComponent<Button>()->state(), Button::State::Normal);
    // The finger lifts at a new place, so the last frame sends a second drag before the end. It is
    // still over the button, yet the swipe that has begun rules out the click.
    world.input().touchUp(1, {650, 360});
    world.step();
    EXPECT_EQ(probe->count, 0);
    EXPECT_EQ(swipe->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

TEST_F(CanvasTest, APointerHeldOverAnElementIsSeenUntilItLeavesOrLifts) {
    auto pedal = element("Pedal", {0, 0}, {100, 100});
    element("Foot", {0, 0}, {50, 50}, pedal);  // a touch on a child holds the pedal too
    auto& canvasSystem = CanvasSystem::instance();
    world.input().touchDown(1, {640, 360});
    world.step();
    EXPECT_TRUE(canvasSystem.pointerHeldOver(*pedal));
    world.step();
    EXPECT_TRUE(canvasSystem.pointerHeldOver(*pedal));
    world.input().touchMove(1, {100, 100});
    world.step();
    EXPECT_FALSE(canvasSystem.pointerHeldOver(*pedal));
    world.input().touchMove(1, {650, 360});
    world.step();
    // Coming back with the same press counts as held again; no new touch down is needed.
    EXPECT_TRUE(canvasSystem.pointerHeldOver(*pedal));
    world.input().touchUp(1, {650, 360});
    world.step();
    EXPECT_FALSE(canvasSystem.pointerHeldOver(*pedal));
}

TEST_F(CanvasTest, DrawItemsFollowDrawOrderFillAndButtonTint) {
    auto bar = element("Bar", {0, 0}, {200, 20});
    auto img = bar->getComponent<UiImage>();
    img->fillDirection = FillDirection::LeftToRight;
    img->fillAmount = 0.25f;
    auto btn = element("Btn", {0, 100}, {100, 40});
    btn->addComponent<Button>()->interactable = false;

    auto items = CanvasSystem::instance().drawItems();
    // The canvas object has no image and gives no item; the bar was made first and is drawn first.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].object.get(), bar.get());
    // A quarter of 200 is 50. The uv width shrinks with it, so the picture is cut off and not
    // squeezed.
    EXPECT_NEAR(items[0].corners[2].x - items[0].corners[0].x, 50, 1e-3);
    EXPECT_NEAR(items[0].uv.width, 0.25f, 1e-6);
    EXPECT_EQ(items[1].color, (Color{0.78f, 0.78f, 0.78f, 0.5f}));
}

}  // namespace
