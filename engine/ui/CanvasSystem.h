#pragma once
// The canvas service: lays the canvases out, finds what is under a pointer and turns this frame's
// touches and mouse into pointer events (press, release, click, drag) at the frame's pointer step.
// A process-wide singleton that joins the engine on first use (a Canvas does that when created).
//
// Draw order is depth first through each canvas's hierarchy, later siblings on top; canvases by
// sorting order, then creation. Hit testing takes the topmost active, enabled, touch-sensitive
// graphic whose rectangle holds the point (edges included); events then go to that element or the
// nearest parent that handles them. A drag that an element further up takes (a swipe area under
// its buttons) cancels the click of the button it began on. While touches exist the mouse is
// ignored, since a desktop backend turns the mouse into a touch as well.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Rect.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace skipper {

class SceneObject;
class Graphic;

// One graphic to draw, in screen pixels (bottom-left origin), in draw order.
struct CanvasDrawItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    Handle<SceneObject> object;
    std::array<glm::vec2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
    Rect uv{0, 0, 1, 1};                 // part of the picture or texture shown (fill, uvRect)
    Color color;                         // the graphic's color times its button's tint
    Picture picture;
    Texture texture;
    std::string text;
    float fontSize = 0;  // pixels
    TextAlignment alignment = TextAlignment::UpperLeft;
};

class CanvasSystem final : public Subsystem {
public:
    std::string_view place() const override { return "canvas"; }
    static constexpr float kDragThreshold = 10;  // pixels a pressed pointer moves before a drag begins

    static CanvasSystem& instance();

    // The topmost touch-sensitive element under a screen point, or an absent handle.
    Handle<SceneObject> hitTest(glm::vec2 screenPoint) const;
    // Every element of every active canvas in draw order (the canvases' objects included).
    std::vector<Handle<SceneObject>> elementsInDrawOrder() const;
    // A pointer is held down over the element: the topmost hit under it is the element or lies
    // inside it. For controls that act while held (a car's accelerator and brake).
    bool pointerHeldOver(const SceneObject& element) const;
    // A pointer that went down on the element (or inside it) is held over it now.
    bool pressedOn(const SceneObject& element) const;
    // What to draw this frame, in draw order.
    std::vector<CanvasDrawItem> drawItems() const;

    void pointerEvents() override;
    void sceneLoaded() override;

private:
    friend class Engine;  // Engine::joined makes the one instance
    CanvasSystem();
    ~CanvasSystem() override;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
