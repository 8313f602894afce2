#pragma once
// A finger on the middle of a UI element, as a player's tap gives it.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Rect.h"
#include "engine/core/SceneObject.h"
#include "support/World.h"

namespace skipper::test {

// The middle of the element's screen rectangle, in pixels from the bottom-left.
glm::vec2 centreOf(const SceneObject& element);

// Presses `finger` on the middle of the element for a frame, then lifts it for a frame; a click
// or a load it asks for is done by the time this returns. Fails the test when there is none.
void tap(World& world, const Handle<SceneObject>& element, int finger = 1);
// The same on the active element of that name.
void tap(World& world, const std::string& name, int finger = 1);

// A mouse click on the middle of a rectangle of the immediate-mode pass (GUI pixels, top-left
// origin): pressed on one frame, released on the next.
void clickGui(World& world, const Rect& r, float dt = 1.0f / 60.0f);

}  // namespace skipper::test
