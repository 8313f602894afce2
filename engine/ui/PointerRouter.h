#pragma once
// Turns this frame's touches and mouse into pointer events on the UI: presses, releases and clicks
// on the topmost touch-sensitive element under a pointer (or the nearest parent that handles
// them), drags once a pressed pointer has moved CanvasSystem::kDragThreshold pixels. A drag that an
// element further up takes (a swipe area under its buttons) cancels the click of the button it
// began on. While touches exist the mouse is ignored, since a desktop backend turns the mouse into
// a touch as well.
#include <functional>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Handle.h"

namespace skipper {

class SceneObject;

class PointerRouter {
public:
    struct Pointer {
        glm::vec2 pressPosition{0};
        glm::vec2 position{0};
        glm::vec2 lastDrag{0};
        Handle<SceneObject> pressed;  // the topmost hit at the press
        Handle<SceneObject> target;   // what takes its presses and clicks
        Handle<SceneObject> dragTarget;
        bool dragging = false;
        bool clickable = true;  // a drag taken by another element cancels the click
    };
    using HitTest = std::function<Handle<SceneObject>(glm::vec2)>;

    // `hitTest`: the topmost touch-sensitive element under a screen point. `ran`: called after
    // the game's handlers have run, since they may have changed the UI.
    PointerRouter(HitTest hitTest, std::function<void()> ran);

    // Routes this frame's touches and mouse (from Input).
    void route();
    // Forgets every pointer (a scene load).
    void clear() { pointers_.clear(); }
    // The pointers held down now, by finger id (PointerEvent::kMouse for the mouse).
    const std::map<int, Pointer>& pointers() const { return pointers_; }

private:
    void press(int id, glm::vec2 at);
    void move(int id, glm::vec2 at);
    void release(int id, bool canceled);
    template <class I, class Event>
    void deliver(SceneObject* o, const char* hook, void (I::*method)(const Event&), const Event& e);

    HitTest hitTest_;
    std::function<void()> ran_;
    std::map<int, Pointer> pointers_;
    std::vector<int> seen_;  // this frame's pointers, kept so a frame allocates nothing
};

}  // namespace skipper
