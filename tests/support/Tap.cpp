/*
 * Turns the middle of a rectangle into scripted input, stepping the world after the press and
 * again after the release so that they fall in separate frames.
 */
#include "support/Tap.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace skipper::test {

glm::vec2 centreOf(const SceneObject& element) {
    const Rect r = element.getComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// A null handle fails the test and returns before any input is sent, but the calling test carries
// on.
void tap(World& world, const Handle<SceneObject>& element, int finger) {
    ASSERT_TRUE(element) << "no element to tap";
    const glm::vec2 at = centreOf(*element);
    world.input().touchDown(finger, at);
    world.step();
    world.input().touchUp(finger, at);
    world.step();
}

void tap(World& world, const std::string& name, int finger) {
    auto element = Scene::find(name);
    ASSERT_TRUE(element) << "no active " << name;
    tap(world, element, finger);
}

// Flips y for the mouse: on a 720-high screen, y 100 and height 40 give 600.
void clickGui(World& world, const Rect& r, float dt) {
    world.input().mouseMove({r.x + r.width / 2, float(Screen::height()) - (r.y + r.height / 2)});
    world.input().mouseDown();
    world.step(1, dt);
    world.input().mouseUp();
    world.step(1, dt);
}

}  // namespace skipper::test
