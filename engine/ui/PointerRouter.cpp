/*
 * Keeps one Pointer record for each held finger or mouse button and turns a frame's input into
 * handler calls. route() feeds press, move and release: a press fixes the targets by a hit test
 * and a walk up the parents, and later moves and the release go on using those handles wherever
 * the pointer travels. Touches are worked through before the mouse, and fingers missing from the
 * frame are released last.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerHandler.h"

namespace skipper {

namespace {
bool reachable(const Component& c) {
    // A component that is not a Behaviour counts as unreachable, so it gets no events.
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return b && b->isActiveAndEnabled() && !b->destroyPending();
}

template <class I>
bool hasHandler(const SceneObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<I*>(c.get()) && reachable(*c)) return true;
    return false;
}

// A reachable Button is enough, since release() calls its click() directly and not through the
// interface.
bool handlesPointer(const SceneObject& o) {
    if (hasHandler<IPointerHandler>(o)) return true;
    for (auto& c : o.components())
        if (dynamic_cast<Button*>(c.get()) && reachable(*c)) return true;
    return false;
}

// The object itself or the nearest parent that passes the test.
template <class F>
Handle<SceneObject> bubble(Handle<SceneObject> from, F&& test) {
    // A press on empty space starts from an empty handle, so the loop is skipped and the result is
    // empty too.
    for (auto o = from; o; o = o->parent())
        if (test(*o)) return o;
    return {};
}

PointerEvent event(int id, const PointerRouter::Pointer& p, glm::vec2 delta) {
    return {id, p.position, p.pressPosition, delta, p.pressed};
}
}  // namespace

PointerRouter::PointerRouter(HitTest hitTest, std::function<void()> ran)
    : hitTest_(std::move(hitTest)), ran_(std::move(ran)) {}

// Calls a handler method on every reachable behaviour of the object that implements I.
template <class I, class Event>
void PointerRouter::deliver(SceneObject* o, const char* hook, void (I::*method)(const Event&), const Event& e) {
    if (!o) return;
    // Index walk over a copy of the pointers: a handler may add components.
    std::vector<Component*> comps;
    for (auto& c : o->components()) comps.push_back(c.get());
    for (Component* c : comps) {
        auto* h = dynamic_cast<I*>(c);
        // Tested just before each call, so a behaviour that an earlier handler disabled or marked
        // for destruction is passed over.
        if (!h || !reachable(*c)) continue;
        Engine::guarded(c, hook, [&] { (h->*method)(e); });
        ran_();
    }
}

void PointerRouter::press(int id, glm::vec2 at) {
    Pointer p;
    p.pressPosition = p.position = p.lastDrag = at;
    p.pressed = hitTest_(at);
    p.target = bubble(p.pressed, handlesPointer);
    p.dragTarget = bubble(p.pressed, [](const SceneObject& o) { return hasHandler<IDragHandler>(o); });
    // Stored before onPointerDown runs, so handlers already find this pointer in pointers(). A
    // record left under the same id is replaced.
    pointers_[id] = p;
    deliver<IPointerHandler>(p.target.get(), "onPointerDown", &IPointerHandler::onPointerDown, event(id, p, {0, 0}));
}

void PointerRouter::move(int id, glm::vec2 at) {
    auto it = pointers_.find(id);
    // A finger still down after clear() has no record, and its movement is ignored until it is
    // pressed again.
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.position = at;
    if (!p.dragTarget) return;
    if (!p.dragging) {
        // Measured straight from the press point, not along the path. Short moves leave lastDrag
        // alone, so nothing is lost: pressed at (100, 100) and past the threshold at (130, 100),
        // the first drag delta is (30, 0).
        if (glm::length(at - p.pressPosition) < CanvasSystem::kDragThreshold) return;
        p.dragging = true;
        glm::vec2 d = at - p.pressPosition;
        p.lastDrag = at;
        // The pressed element gets its onPointerUp now, and clearing clickable keeps release()
        // from sending a second one or a click. When one element takes both roles it stays
        // clickable, so a drag that ends over it still clicks.
        if (p.target && p.target != p.dragTarget) {
            deliver<IPointerHandler>(p.target.get(), "onPointerUp", &IPointerHandler::onPointerUp,
                                     event(id, p, {0, 0}));
            p.clickable = false;
        }
        deliver<IDragHandler>(p.dragTarget.get(), "onBeginDrag", &IDragHandler::onBeginDrag, event(id, p, d));
        // Carries the same delta as onBeginDrag, so a handler that sums the movement should count
        // it in onDrag alone.
        deliver<IDragHandler>(p.dragTarget.get(), "onDrag", &IDragHandler::onDrag, event(id, p, d));
        return;
    }
    if (at == p.lastDrag) return;
    glm::vec2 d = at - p.lastDrag;
    p.lastDrag = at;
    deliver<IDragHandler>(p.dragTarget.get(), "onDrag", &IDragHandler::onDrag, event(id, p, d));
}

void PointerRouter::release(int id, bool canceled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    // The record is copied and erased before any handler runs, so pointers() no longer lists this
    // pointer during the calls below.
    pointers_.erase(it);
    // The drag ends before the press does, and a canceled drag gets its onEndDrag as well.
    if (p.dragging)
        deliver<IDragHandler>(p.dragTarget.get(), "onEndDrag", &IDragHandler::onEndDrag,
                              event(id, p, p.position - p.lastDrag));
    if (!p.clickable) return;
    deliver<IPointerHandler>(p.target.get(), "onPointerUp", &IPointerHandler::onPointerUp, event(id, p, {0, 0}));
    // A canceled pointer stops here, with its onPointerUp but no click. Otherwise the hit test
    // runs again and climbs to the handling parent, so pressing a button's icon and letting go
    // over its label still clicks.
    if (canceled || !p.target) return;
    // A click: released over the element it went down on.
    if (bubble(hitTest_(p.position), handlesPointer) != p.target) return;
    SceneObject* o = p.target.get();
    std::vector<Component*> comps;
    for (auto& c : o->components()) comps.push_back(c.get());
    // Buttons click before the onPointerClick handlers, and one that an earlier click disabled is
    // skipped.
    for (Component* c : comps)
        if (auto* b = dynamic_cast<Button*>(c); b && reachable(*c)) {
            b->click();
            ran_();
        }
    deliver<IPointerHandler>(o, "onPointerClick", &IPointerHandler::onPointerClick, event(id, p, {0, 0}));
}

void PointerRouter::route() {
    const auto& touches = Input::touches();
    std::vector<int>& seen = seen_;
    seen.clear();
    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        bool known = pointers_.count(t.fingerId) > 0;
        switch (t.phase) {
            case TouchPhase::Began: press(t.fingerId, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: move(t.fingerId, t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Down and up within one frame still press first.
                if (!known) press(t.fingerId, t.position - t.deltaPosition);
                // The end position goes in before the release, so the last step of a drag and the
                // click's hit test both use it. A touch that came and went in one frame, ending at
                // (50, 40) with a delta of (10, 0), was pressed at (40, 40).
                move(t.fingerId, t.position);
                release(t.fingerId, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    const int mouse = PointerEvent::kMouse;
    if (Input::getMouseButtonDown(0) && touches.empty()) press(mouse, Input::mousePosition());
    // Touches hold back only a new mouse press; a mouse pointer already down keeps moving and is
    // released once the button is up, even in the frame of its press.
    if (pointers_.count(mouse)) {
        move(mouse, Input::mousePosition());
        if (!Input::getMouseButton(0)) release(mouse, false);
    }
    // The mouse ends through its button above, so it is marked as seen to keep the sweep below off
    // it.
    seen.push_back(mouse);
    // Fingers that vanished without an end (input reset, focus lost) end as canceled.
    std::vector<int> gone;
    for (auto& [id, p] : pointers_)
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) gone.push_back(id);
    // The ids are gathered first because release() erases from pointers_, which would break a loop
    // over that map.
    for (int id : gone) release(id, true);
}

}  // namespace skipper
