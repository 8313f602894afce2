#pragma once
// Where a UI object lies: its rectangle in its own space and the map from that space to screen
// pixels. An object without a RectTransform fills its parent's rectangle; a root canvas fills the
// screen in canvas units; an object on no canvas lies in plain pixels. Engine-internal (the canvas
// system and RectTransform share it).
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Rect.h"

namespace skipper {

class Canvas;
class RectTransform;
class SceneObject;

struct UiLayout {
    Rect rect;              // own space
    glm::mat3 toScreen{1};  // own space to pixels from the bottom-left

    // Walks up from the object to its root canvas: for a one-off question. The canvas system lays
    // every element out once a frame, top down, with the two below.
    static UiLayout of(const SceneObject& object);
    // A root canvas's own layout: the screen in canvas units.
    static UiLayout ofRootCanvas(const Canvas& canvas);
    // The object's layout inside its parent's (the parent's own when it has no RectTransform).
    static UiLayout within(const UiLayout& parent, const SceneObject& object);
    // The same from the object's RectTransform (null: none) and its Transform's local scale.
    static UiLayout within(const UiLayout& parent, const RectTransform* rect, glm::vec3 localScale);

    std::array<glm::vec2, 4> corners(const Rect& r) const;  // bottom-left, top-left, top-right, bottom-right
    glm::vec2 toLocal(glm::vec2 screenPoint) const;
    bool contains(glm::vec2 screenPoint) const;
    // Pixels per unit of own space along y (text sizes).
    float pixelScale() const;
};

// 2D affine pieces, column-major as glm keeps them.
glm::mat3 uiTranslate(glm::vec2 t);
glm::mat3 uiRotate(float degreesCounterClockwise);  // in a y-up space
glm::mat3 uiScale(glm::vec2 s);

}  // namespace skipper
