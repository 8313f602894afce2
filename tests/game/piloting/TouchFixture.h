/*
 * Sets up a world with one touch dispatcher, to which a test adds controls and then fingers. Each
 * finger position is flipped into the screen's bottom-up pixels before it enters the world's
 * input, so tests can use the same top-left coordinates as the control rectangles. Input takes
 * effect only as the test steps the world.
 */
#pragma once
// A touch dispatcher in a fresh world, controls made on demand, and touches given in the
// top-left pixel coordinates the controls use.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "game/piloting/Control.h"
#include "game/piloting/TouchController.h"
#include "support/World.h"

namespace piloting_test {

// Opens the protected accessors to the tests.
struct OpenControl : Control {
    using Control::GetRelativeTouchPosition;
    using Control::GetTouch;
    using Control::GetTouchPosition;
    using Control::touchCount;
};

struct TouchFixture {
    skipper::test::World world;
    skipper::Handle<TouchController> dispatcher;

    TouchFixture() {
        skipper::Engine::beginBatch();
        dispatcher = skipper::SceneObject::create("TouchController")->addComponent<TouchController>();
        skipper::Engine::endBatch();
    }
    // State, priority and rectangle are set before the test steps the world, so the dispatcher's
    // next frame already sees them.
    skipper::Handle<OpenControl> control(skipper::Rect rect = {},
                                         Control::ControlState s = Control::ControlState::Control,
                                         Control::Priority p = Control::Priority::Low) {
        auto c = skipper::SceneObject::create("control")->addComponent<OpenControl>();
        c->state = s;
        c->priority = p;
        c->ControlRect = rect;
        return c;
    }
    // Only y is flipped: on a screen 600 high, 50 from the top becomes 550 from the bottom.
    glm::vec2 screen(glm::vec2 topLeft) const { return {topLeft.x, float(skipper::Screen::height()) - topLeft.y}; }
    void down(int id, glm::vec2 topLeft) { world.input().touchDown(id, screen(topLeft)); }
    void move(int id, glm::vec2 topLeft) { world.input().touchMove(id, screen(topLeft)); }
    void up(int id, glm::vec2 topLeft) { world.input().touchUp(id, screen(topLeft)); }
};

}  // namespace piloting_test
