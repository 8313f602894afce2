#pragma once
// The layout of a UI element inside its parent's rectangle (the canvas for a top element).
//   anchors: fractions 0..1 of the parent's rectangle; min == max pins a point, min < max stretches
//   pivot: the element's own fixed point, fractions of its size; it rotates and scales about it
//   anchoredPosition: the pivot's offset from the anchor point (canvas units)
//   sizeDelta: the size, added to the span between the anchors (so the plain size when they meet)
//   rotation: degrees, positive counter-clockwise on screen
// The object's Transform local scale (x, y) scales the element about its pivot.
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace skipper {

class Canvas;

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};
    float rotation = 0;

    // The element's rectangle in its own space (canvas units, origin at the pivot, before rotation).
    Rect rect() const;
    // Its own space to screen pixels (bottom-left origin), through every parent up to the canvas.
    glm::mat3 localToScreen() const;
    // Corners in screen pixels after every rotation and scale: bottom-left, top-left, top-right,
    // bottom-right of the element's own rectangle.
    std::array<glm::vec2, 4> screenCorners() const;
    // The axis-aligned box around the corners, in pixels from the bottom-left; the element's exact
    // rectangle when nothing rotates.
    Rect screenRect() const;
    // The screen point in the element's own space.
    glm::vec2 screenToLocal(glm::vec2 screenPoint) const;
    // Whether a screen point lies on the element's rectangle (edges included).
    bool containsScreenPoint(glm::vec2 screenPoint) const;

    // The root canvas above this element, or an absent handle when it is not on a canvas.
    Handle<Canvas> canvas() const;
};

}  // namespace skipper
