// The steering wheel: layout, turning under a finger, the clamp, the return to centre, pausing
// and drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Gui.h"
#include "game/piloting/TouchController.h"
#include "game/piloting/WheelControl.h"
#include "support/World.h"

using namespace skipper;

namespace {

// A wheel of 180 pixels with its centre at (90.25, 540) in top-left coordinates on 1280 x 720.
struct WheelFixture {
    // The members are destroyed in reverse order, so the world outlives the handle into it.
    test::World world;
    Handle<WheelControl> wheel;

    // The wheel's fields are set inside the batch and the first frame runs after it. No finger is
    // down in that frame, so a non-zero starting angle may already have begun its return when the
    // test body starts. Tests that start at 40 or 60 therefore read the angle again or allow a
    // margin.
    explicit WheelFixture(float maxAngle = 90, float angle = 0) {
        Engine::beginBatch();
        SceneObject::create("TouchController")->addComponent<TouchController>();
        wheel = SceneObject::create("WHEELCONTROLLER")->addComponent<WheelControl>();
        wheel->maxAngle = maxAngle;
        wheel->wheelSize = 0.25f;
        wheel->BottomPadding = 0.125f;
        wheel->angle = angle;
        wheel->wheelTexture = Texture{"wheel", 0};
        Engine::endBatch();
        world.step();
    }
    // The time scale is static state that outlives the fixture. Restoring it here covers a test
    // that leaves early while paused.
    ~WheelFixture() { Time::setTimeScale(1); }

    // The size is 0.25 * 720 = 180 and the padding 0.125 * 720 = 90, so the top edge is at 720 -
    // 180 - 90 = 450 and the centre at 450 + 90 = 540. The left edge is the raw 0.25, which gives
    // 0.25 + 90 = 90.25.
    glm::vec2 centre() const { return {90.25f, 540}; }
    // Flips y for a screen 720 high: the centre at 540 from the top becomes 180 from the bottom. A
    // test on another screen height has to do its own conversion.
    glm::vec2 screen(glm::vec2 topLeft) const { return {topLeft.x, 720 - topLeft.y}; }
    // A finger put down at an offset from the centre (top-left coordinates) and handed over.
    glm::vec2 hold(int id, glm::vec2 offset) {
        // For example, the offset {50, -50} is (140.25, 490) from the top left and (140.25, 230)
        // in engine coordinates.
        glm::vec2 at = screen(centre() + offset);
        world.input().touchDown(id, at);
        world.step(2);
        return at;
    }
    // Moves a held finger by d pixels in engine coordinates (y up) within one frame.
    glm::vec2 drag(int id, glm::vec2 from, glm::vec2 d) {
        // The move is sent as an absolute position, so a chain of drags must pass on the returned
        // point. With a stale one the finger would jump back and turn the wheel by the wrong
        // amount.
        world.input().touchMove(id, from + d);
        world.step();
        return from + d;
    }
};

// The command list holds the latest frame's drawing and doesn't grow from frame to frame, so the
// count after any number of steps is 1 for a drawn wheel and 0 for a hidden one.
int textureCommands() {
    int n = 0;
    for (auto& c : Gui::commands()) n += c.kind == GuiDrawCommand::Kind::Texture;
    return n;
}

}  // namespace

TEST(WheelControl, LayoutLowerLeftWithTheRawLeftEdge) {
    struct Case {
        int w, h;
        float size, padding;
        Rect expected;
    };
    // Both sides and the padding scale with the screen height: 0.38 * 720 = 273.6 and 0.04 * 720 =
    // 28.8 put the top at 417.6. The x expected is the size fraction itself, 0.38 of a pixel and
    // not of the width.
    const Case cases[] = {
        {1280, 720, 0.38f, 0.04f, {0.38f, 720 - 273.6f - 28.8f, 273.6f, 273.6f}},
        {2400, 1080, 0.25f, 0.1f, {0.25f, 1080 - 270 - 108, 270, 270}},
    };
    for (const Case& c : cases) {
        test::World world;
        Screen::set(c.w, c.h, 0);
        Engine::beginBatch();
        SceneObject::create("TouchController")->addComponent<TouchController>();
        auto wheel = SceneObject::create("WHEELCONTROLLER")->addComponent<WheelControl>();
        wheel->wheelSize = c.size;
        wheel->BottomPadding = c.padding;
        Engine::endBatch();
        world.step();
        EXPECT_NEAR(wheel->ControlRect.x, c.expected.x, 1e-3);
        EXPECT_NEAR(wheel->ControlRect.y, c.expected.y, 1e-3);
        EXPECT_NEAR(wheel->ControlRect.width, c.expected.width, 1e-3);
        EXPECT_NEAR(wheel->ControlRect.height, c.expected.height, 1e-3);
    }
}

// A window resized under a running level (or a phone turned and back): the wheel takes its place in
// the new screen and a finger put on its picture there still turns it.
TEST(WheelControl, NewcomerAResizedScreenKeepsTheWheelUnderTheFinger) {
    WheelFixture f;
    // At 600 high the wheel is 150 across with its top at 375 and its centre at 450. The frame
    // after the resize is what lays it out again, so the finger position has to be worked out
    // after it.
    Screen::set(1280, 600, 0);
    f.world.step();
    const Rect& r = f.wheel->ControlRect;
    EXPECT_NEAR(r.height, 600 * 0.25f, 1e-3);
    EXPECT_NEAR(r.y + r.height, 600 * (1 - 0.125f), 1e-3);
    // Above the centre, moved right, in the new screen's coordinates (y up from the bottom).
    const glm::vec2 at{r.x + r.width / 2 - 20, 600 - (r.y + r.height / 2 - 30)};
    f.world.input().touchDown(1, at);
    f.world.step(2);
    f.drag(1, at, {25, 0});
    EXPECT_FLOAT_EQ(f.wheel->angle, 25);
    Screen::set(1280, 720, 0);
}

TEST(WheelControl, TurnsWithTheFingerAroundTheCentre) {
    struct Case {
        const char* what;
        glm::vec2 offset;  // top-left coordinates, from the centre
        glm::vec2 move;    // engine coordinates, y up
        float change;
    };
    // The expected change is one degree per pixel, with the sign set by the finger's side of the
    // centre. Moving right adds above the centre and subtracts below it; moving up adds on the
    // left and subtracts on the right. Above left with {10, 10} gives 10 + 10 = 20, and below
    // right gives -10 - 10 = -20.
    const Case cases[] = {
        {"above right, moving right", {50, -50}, {30, 0}, 30},
        {"above left, moving right", {-50, -50}, {30, 0}, 30},
        {"below right, moving right", {50, 50}, {30, 0}, -30},
        {"below left, moving right", {-50, 50}, {30, 0}, -30},
        {"above left, right and up", {-50, -50}, {10, 10}, 20},
        {"below right, right and up", {50, 50}, {10, 10}, -20},
        {"right side, moving down", {50, -50}, {0, -10}, 10},
        {"left side, moving up", {-50, 50}, {0, 10}, 10},
        {"along the bottom, moving left", {-50, 50}, {-10, 0}, 10},
        {"above left, moving left", {-50, -50}, {-10, 0}, -10},
        {"level with the centre counts as above", {50, 0}, {10, 0}, 10},
        {"on the vertical line counts as right", {0, -50}, {0, 10}, -10},
    };
    for (const Case& c : cases) {
        // A new fixture for each row starts the wheel at 0, so the change can be compared with the
        // angle directly.
        WheelFixture f;
        glm::vec2 at = f.hold(1, c.offset);
        ASSERT_FLOAT_EQ(f.wheel->angle, 0) << c.what;
        f.drag(1, at, c.move);
        EXPECT_FLOAT_EQ(f.wheel->angle, c.change) << c.what;
        f.world.step(3);  // held still: no change, no return
        EXPECT_FLOAT_EQ(f.wheel->angle, c.change) << c.what;
    }
}

TEST(WheelControl, FingerOffTheWheelAfterTouchDownStillSteers) {
    WheelFixture f;
    glm::vec2 at = f.hold(1, {50, -50});
    at = f.drag(1, at, {200, 0});  // now far right of the wheel, above its centre
    // The 200 degrees asked for stop at 90, and the excess isn't remembered: the next 30 pixels up
    // on the right give 90 - 30 = 60 at once.
    EXPECT_FLOAT_EQ(f.wheel->angle, 90);
    f.drag(1, at, {0, 30});  // right of the centre, moving up
    EXPECT_FLOAT_EQ(f.wheel->angle, 60);
}

TEST(WheelControl, AngleStaysWithinMaxAngle) {
    struct Case {
        float maxAngle, value, expected;
    };
    // The setter clamps to both ends, -maxAngle and maxAngle, and a maxAngle of 0 pins the wheel
    // at 0.
    const Case cases[] = {{45, -100, -45}, {45, 100, 45}, {45, 10, 10}, {45, -45, -45}, {0, 30, 0}, {0, -30, 0}};
    for (const Case& c : cases) {
        WheelFixture f(c.maxAngle);
        f.wheel->Angle(c.value);
        EXPECT_FLOAT_EQ(f.wheel->Angle(), c.expected) << c.maxAngle << " " << c.value;
    }
    // Turning on past the limit holds it there.
    WheelFixture f(45, 40);
    glm::vec2 at = f.hold(1, {50, -50});
    at = f.drag(1, at, {30, 0});
    EXPECT_FLOAT_EQ(f.wheel->angle, 45);
    at = f.drag(1, at, {30, 0});
    EXPECT_FLOAT_EQ(f.wheel->angle, 45);
    // The finger goes from 110 right of the centre to 90 left of it but stays above, so the whole
    // move counts as -200: 45 - 200 = -155, clamped to -45.
    f.drag(1, at, {-200, 0});
    EXPECT_FLOAT_EQ(f.wheel->angle, -45);
}

TEST(WheelControl, ReturnsToCentreWhenLetGo) {
    for (float start : {60.0f, -60.0f}) {
        WheelFixture f(90, start);
        float last = start;
        for (int i = 0; i < 60; ++i) {
            f.world.step();
            // The angle must shrink strictly in each frame. The product with the start in the next
            // check turns negative if the wheel crosses the centre, whichever side it began on.
            EXPECT_LT(std::fabs(f.wheel->angle), std::fabs(last));
            EXPECT_GE(f.wheel->angle * start, 0) << "overshot";
            last = f.wheel->angle;
        }
        EXPECT_NEAR(f.wheel->angle, start / 20, 0.5f) << "about 3 after a second";
    }
}

TEST(WheelControl, LiftedFingerLetsItReturn) {
    WheelFixture f(90);
    glm::vec2 at = f.hold(1, {50, -50});
    at = f.drag(1, at, {60, 0});
    ASSERT_FLOAT_EQ(f.wheel->angle, 60);
    f.world.input().touchUp(1, at);
    // A second plus two frames, which leaves room for the lift to be noticed. As in the test
    // above, about a twentieth of 60 is left.
    f.world.step(62);
    EXPECT_NEAR(f.wheel->angle, 3, 1);
}

TEST(WheelControl, SecondFingerDoesNotSteerUntilTheFirstIsLifted) {
    WheelFixture f(90);
    glm::vec2 first = f.hold(1, {50, -50});
    glm::vec2 second = f.hold(2, {-50, -50});
    second = f.drag(2, second, {30, 0});
    EXPECT_FLOAT_EQ(f.wheel->angle, 0);
    first = f.drag(1, first, {20, 0});
    EXPECT_FLOAT_EQ(f.wheel->angle, 20);
    f.world.input().touchUp(1, first);
    f.world.step(2);
    // Exactly 20 shows two things: no frame of return slips in between the two fingers, and the 30
    // pixels the second finger moved while ignored aren't added late.
    EXPECT_FLOAT_EQ(f.wheel->angle, 20) << "the second finger holds it";
    f.drag(2, second, {10, 0});
    EXPECT_FLOAT_EQ(f.wheel->angle, 30);
}

TEST(WheelControl, HeldMouseTurnsItFiveDegreesPerPixel) {
    WheelFixture f(90);
    f.wheel->mouseState = Control::MouseState::Stay;  // only a scene sets this
    f.world.input().mouseMove(f.screen(f.centre() + glm::vec2(50, -50)));
    f.world.step();
    // Read after the first mouse move, because that jump to the wheel may itself turn it. Only the
    // 2 pixels that follow are measured: 2 * 5 = 10.
    const float before = f.wheel->angle;
    f.world.input().mouseMove(f.screen(f.centre() + glm::vec2(52, -50)));
    f.world.step();
    EXPECT_FLOAT_EQ(f.wheel->angle - before, 10);
}

TEST(WheelControl, PausedWheelIsFrozenAndNotDrawn) {
    WheelFixture f(90, 60);
    glm::vec2 at = f.hold(1, {50, -50});
    const float held = f.wheel->angle;
    ASSERT_EQ(textureCommands(), 1);
    Time::setTimeScale(0);
    f.world.step();
    // This drag would add 30 if the wheel were running. The finger is also lifted during the
    // pause, and the wheel must know that on resuming, without applying the missed drag.
    at = f.drag(1, at, {30, 0});
    f.world.input().touchUp(1, at);
    f.world.step(30);
    EXPECT_FLOAT_EQ(f.wheel->angle, held);
    EXPECT_EQ(textureCommands(), 0);
    Time::setTimeScale(1);
    f.world.step(10);
    EXPECT_LT(f.wheel->angle, held) << "resumes: nobody holds it, so it returns";
    EXPECT_EQ(textureCommands(), 1);
}

TEST(WheelControl, DrawsItsPictureRotatedClockwiseAboutItsCentre) {
    WheelFixture f(90, 40);
    f.hold(1, {50, -50});  // held still, so it stays where it is
    // An angle near 0 would make the rotation checks below pass for a picture that isn't turned at
    // all.
    ASSERT_GT(f.wheel->angle, 30);
    ASSERT_EQ(textureCommands(), 1);
    const GuiDrawCommand* cmd = nullptr;
    for (auto& c : Gui::commands())
        if (c.kind == GuiDrawCommand::Kind::Texture) cmd = &c;
    EXPECT_EQ(cmd->texture.name, "wheel");
    EXPECT_EQ(cmd->rect, f.wheel->ControlRect);
    const float a = f.wheel->angle;
    const glm::vec2 c = f.centre();
    glm::vec3 centre = cmd->matrix * glm::vec3(c, 1);
    glm::vec3 top = cmd->matrix * glm::vec3(c.x, c.y - 50, 1);  // the wheel's top, y down
    EXPECT_NEAR(centre.x, c.x, 1e-3);
    EXPECT_NEAR(centre.y, c.y, 1e-3);
    // The top starts at (0, -50) from the centre. Turned clockwise by a with y down it lands at
    // (50 sin a, -50 cos a); at 30 degrees that is (25, -43.3).
    const float r = glm::radians(a);
    EXPECT_NEAR(top.x, c.x + 50 * std::sin(r), 1e-2);
    EXPECT_NEAR(top.y, c.y - 50 * std::cos(r), 1e-2);
    // Clockwise on screen: a positive angle carries the top to the right.
    EXPECT_GT(top.x, c.x);
    EXPECT_EQ(Gui::matrix(), glm::mat3(1)) << "what is drawn after the wheel is not turned with it";
}

TEST(WheelControl, SwitchedOffWheelKeepsItsAngle) {
    WheelFixture f(90, 60);
    const float last = f.wheel->angle;
    f.wheel->owner().setActive(false);
    // Two seconds is long enough for an active wheel to come back almost to 0, so an unchanged
    // angle shows that the return has stopped.
    f.world.step(120);
    EXPECT_FLOAT_EQ(f.wheel->angle, last);
    EXPECT_EQ(textureCommands(), 0);
}
