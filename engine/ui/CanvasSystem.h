#pragma once
// The canvas service: lays the canvases out, finds what is under a pointer, routes this frame's
// touches and mouse as pointer events at the frame's pointer step (see PointerRouter) and lists
// what to draw. A process-wide singleton that joins the engine on first use (a Canvas does that
// when created); canvases join its list while enabled on an active object.
//
// Draw order is depth first through each canvas's hierarchy, later siblings on top; canvases by
// sorting order, then creation. Hit testing takes the topmost active, enabled, touch-sensitive
// graphic whose rectangle holds the point (edges included).
//
// The layout (CanvasLayout) is worked out once a frame, when first asked for, and kept while the
// screen's size stays as it was; again after the game's handlers have run in the pointer step,
// and for the draw list, which must show what the frame's behaviours have moved. The hierarchy it
// walks is gathered again only when it has changed (SceneObject::hierarchyVersion).
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasDrawItem.h"

namespace skipper {

class Canvas;
class CanvasLayout;
class SceneObject;

class CanvasSystem final : public Subsystem {
public:
    std::string_view place() const override { return "canvas"; }
    static constexpr float kDragThreshold = 10;  // pixels a pressed pointer moves before a drag begins

    static CanvasSystem& instance();

    // The topmost touch-sensitive element under a screen point, or an absent handle.
    Handle<SceneObject> hitTest(glm::vec2 screenPoint) const;
    // A pointer is held down over the element: the topmost hit under it is the element or lies
    // inside it. For controls that act while held (a car's accelerator and brake).
    bool pointerHeldOver(const SceneObject& element) const;
    // A pointer that went down on the element (or inside it) is held over it now.
    bool pressedOn(const SceneObject& element) const;
    // What to draw this frame, in draw order, laid out as things stand now.
    std::vector<CanvasDrawItem> drawItems() const;
    // The canvases as laid out this frame (made now if the last layout is stale).
    const CanvasLayout& layout() const;

    // Canvases join while enabled on an active object.
    void add(Canvas* canvas);
    void remove(Canvas* canvas);

    void inputFrame() override;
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
