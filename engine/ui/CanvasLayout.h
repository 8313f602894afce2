#pragma once
// The canvases laid out at one moment: every live element in draw order (depth first through each
// root canvas's hierarchy, later siblings on top; canvases by sorting order, then creation), each
// with its layout and its graphics. Made in one walk down each canvas, so no element's layout is
// worked out from the root again. Whether a graphic takes touches (enabled, touch-sensitive, still
// there) is asked when a point is tested, so those changes need no new layout.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Handle.h"
#include "engine/ui/UiLayout.h"

namespace skipper {

class Button;
class Canvas;
class Graphic;
class SceneObject;

class CanvasLayout {
public:
    struct Element {
        Handle<SceneObject> object;
        UiLayout layout;
        std::vector<Handle<Graphic>> graphics;  // in the object's component order
        Handle<Button> button;                  // the first button, if any
    };

    // Lays out the root canvases among `canvases` (those enabled on active objects; nested ones
    // are laid out with their parents).
    static CanvasLayout build(const std::vector<Canvas*>& canvases);

    const std::vector<Element>& elements() const { return elements_; }
    // The topmost element under a screen point with a graphic that takes touches, or an absent handle.
    Handle<SceneObject> hitTest(glm::vec2 screenPoint) const;

private:
    std::vector<Element> elements_;
};

}  // namespace skipper
