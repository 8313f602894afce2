#pragma once
// The canvases laid out: every live element in draw order (depth first through each root
// canvas's hierarchy, later siblings on top; canvases by sorting order, then creation), each with
// its layout and its graphics. Two steps: `gather` walks the hierarchy and notes each element's
// parent, RectTransform, graphics and button (again only when the hierarchy changes); `layOut`
// works every element's layout out from its parent's, top down, with no lookups. Whether a graphic
// takes touches (enabled, touch-sensitive, still there) is asked when a point is tested.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Handle.h"
#include "engine/ui/UiLayout.h"

namespace skipper {

class Button;
class Canvas;
class Graphic;
class RectTransform;
class SceneObject;

class CanvasLayout {
public:
    // A graphic of an element and what it draws as.
    struct Part {
        enum class Kind { Image, RawImage, Text, Other };
        Handle<Graphic> graphic;
        Kind kind = Kind::Other;
    };
    struct Element {
        Handle<SceneObject> object;
        Handle<RectTransform> rect;  // none: it fills its parent's rectangle
        std::vector<Part> graphics;  // in the object's component order
        Handle<Button> button;       // the first button, if any
        int parent = -1;             // the parent's index in gathering order; -1: a root canvas
        UiLayout layout;             // as of the last layOut
        bool shown = false;          // then: live, on a live, enabled root canvas
    };

    // Notes the hierarchy below the root canvases among `canvases` (those enabled on active
    // objects; nested ones come with their parents). Lays nothing out.
    void gather(const std::vector<Canvas*>& canvases);
    // Works out every element's layout as things stand now.
    void layOut();

    // The elements of the enabled root canvases in draw order; only those `shown` count.
    const std::vector<const Element*>& elements() const { return order_; }
    // The topmost shown element under a screen point with a graphic that takes touches, or an
    // absent handle.
    Handle<SceneObject> hitTest(glm::vec2 screenPoint) const;

private:
    struct Root {
        Handle<Canvas> canvas;
        size_t begin, end;  // its elements
    };
    std::vector<Root> roots_;  // in creation order
    std::vector<Element> gathered_;
    std::vector<const Element*> order_;
};

}  // namespace skipper
