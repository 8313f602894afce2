#include "engine/ui/CanvasSystem.h"

#include <algorithm>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"

namespace skipper {

namespace {
bool live(const SceneObject& o) { return o.activeInHierarchy() && !o.destroyPending(); }

bool reachable(const Component& c) {
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return b && b->isActiveAndEnabled() && !b->destroyPending();
}

template <class I>
bool hasHandler(const SceneObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<I*>(c.get()) && reachable(*c)) return true;
    return false;
}

bool handlesPointer(const SceneObject& o) {
    if (hasHandler<IPointerHandler>(o)) return true;
    for (auto& c : o.components())
        if (dynamic_cast<Button*>(c.get()) && reachable(*c)) return true;
    return false;
}

// The object itself or the nearest parent that passes the test.
template <class F>
Handle<SceneObject> bubble(Handle<SceneObject> from, F&& test) {
    for (auto o = from; o; o = o->parent())
        if (test(*o)) return o;
    return {};
}

bool isInside(const SceneObject* o, const SceneObject& ancestor) {
    for (; o; o = o->parent().get())
        if (o == &ancestor) return true;
    return false;
}

// Calls a handler method on every reachable behaviour of the object that implements I.
template <class I>
void deliver(SceneObject* o, const char* hook, void (I::*method)(const PointerEvent&), const PointerEvent& e) {
    if (!o) return;
    // Index walk over a copy of the pointers: a handler may add components.
    std::vector<Component*> comps;
    for (auto& c : o->components()) comps.push_back(c.get());
    for (Component* c : comps) {
        auto* h = dynamic_cast<I*>(c);
        if (!h || !reachable(*c)) continue;
        Engine::guarded(c, hook, [&] { (h->*method)(e); });
    }
}
}  // namespace

struct CanvasSystem::Impl {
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
    std::map<int, Pointer> pointers;
    std::vector<int> seen;  // this frame's pointers, kept so a frame allocates nothing

    PointerEvent event(int id, const Pointer& p, glm::vec2 delta) const {
        return {id, p.position, p.pressPosition, delta, p.pressed};
    }

    void press(CanvasSystem& sys, int id, glm::vec2 at) {
        Pointer p;
        p.pressPosition = p.position = p.lastDrag = at;
        p.pressed = sys.hitTest(at);
        p.target = bubble(p.pressed, handlesPointer);
        p.dragTarget = bubble(p.pressed, [](const SceneObject& o) { return hasHandler<IDragHandler>(o); });
        pointers[id] = p;
        deliver<IPointerHandler>(p.target.get(), "onPointerDown", &IPointerHandler::onPointerDown,
                                 event(id, p, {0, 0}));
    }

    void move(int id, glm::vec2 at) {
        auto it = pointers.find(id);
        if (it == pointers.end()) return;
        Pointer& p = it->second;
        p.position = at;
        if (!p.dragTarget) return;
        if (!p.dragging) {
            if (glm::length(at - p.pressPosition) < kDragThreshold) return;
            p.dragging = true;
            glm::vec2 d = at - p.pressPosition;
            p.lastDrag = at;
            if (p.target && p.target != p.dragTarget) {
                deliver<IPointerHandler>(p.target.get(), "onPointerUp", &IPointerHandler::onPointerUp,
                                         event(id, p, {0, 0}));
                p.clickable = false;
            }
            deliver<IDragHandler>(p.dragTarget.get(), "onBeginDrag", &IDragHandler::onBeginDrag, event(id, p, d));
            deliver<IDragHandler>(p.dragTarget.get(), "onDrag", &IDragHandler::onDrag, event(id, p, d));
            return;
        }
        if (at == p.lastDrag) return;
        glm::vec2 d = at - p.lastDrag;
        p.lastDrag = at;
        deliver<IDragHandler>(p.dragTarget.get(), "onDrag", &IDragHandler::onDrag, event(id, p, d));
    }

    void release(CanvasSystem& sys, int id, bool canceled) {
        auto it = pointers.find(id);
        if (it == pointers.end()) return;
        Pointer p = it->second;
        pointers.erase(it);
        if (p.dragging)
            deliver<IDragHandler>(p.dragTarget.get(), "onEndDrag", &IDragHandler::onEndDrag,
                                  event(id, p, p.position - p.lastDrag));
        if (!p.clickable) return;
        deliver<IPointerHandler>(p.target.get(), "onPointerUp", &IPointerHandler::onPointerUp, event(id, p, {0, 0}));
        if (canceled || !p.target) return;
        // A click: released over the element it went down on.
        if (bubble(sys.hitTest(p.position), handlesPointer) != p.target) return;
        SceneObject* o = p.target.get();
        std::vector<Component*> comps;
        for (auto& c : o->components()) comps.push_back(c.get());
        for (Component* c : comps)
            if (auto* b = dynamic_cast<Button*>(c); b && reachable(*c)) b->click();
        deliver<IPointerHandler>(o, "onPointerClick", &IPointerHandler::onPointerClick, event(id, p, {0, 0}));
    }
};

CanvasSystem::CanvasSystem() : impl_(std::make_unique<Impl>()) {}
CanvasSystem::~CanvasSystem() = default;

CanvasSystem& CanvasSystem::instance() { return Engine::joined<CanvasSystem>(); }

std::vector<Handle<SceneObject>> CanvasSystem::elementsInDrawOrder() const {
    std::vector<SceneObject*> roots;
    for (SceneObject* o : Scene::objects()) {
        if (!live(*o)) continue;
        auto c = o->findComponent<Canvas>();
        if (!c || !c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (auto p = o->parent(); p && !nested; p = p->parent()) nested = bool(p->findComponent<Canvas>());
        if (!nested) roots.push_back(o);
    }
    std::stable_sort(roots.begin(), roots.end(), [](SceneObject* a, SceneObject* b) {
        return a->findComponent<Canvas>()->sortingOrder < b->findComponent<Canvas>()->sortingOrder;
    });
    std::vector<Handle<SceneObject>> out;
    auto walk = [&](auto&& self, SceneObject* o) -> void {
        if (!live(*o)) return;
        out.emplace_back(o);
        for (SceneObject* c : o->children()) self(self, c);
    };
    for (SceneObject* r : roots) walk(walk, r);
    return out;
}

Handle<SceneObject> CanvasSystem::hitTest(glm::vec2 p) const {
    auto order = elementsInDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = it->get();
        bool sensitive = false;
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->receivesTouches()) sensitive = true;
        if (sensitive && UiLayout::of(*o).contains(p)) return *it;
    }
    return {};
}

bool CanvasSystem::pointerHeldOver(const SceneObject& element) const {
    for (auto& [id, p] : impl_->pointers)
        if (isInside(hitTest(p.position).get(), element)) return true;
    return false;
}

bool CanvasSystem::pressedOn(const SceneObject& element) const {
    for (auto& [id, p] : impl_->pointers) {
        if (!p.clickable || !isInside(p.pressed.get(), element)) continue;
        if (isInside(hitTest(p.position).get(), element)) return true;
    }
    return false;
}

void CanvasSystem::pointerEvents() {
    Impl& m = *impl_;
    const auto& touches = Input::touches();
    std::vector<int>& seen = m.seen;
    seen.clear();
    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        bool known = m.pointers.count(t.fingerId) > 0;
        switch (t.phase) {
            case TouchPhase::Began: m.press(*this, t.fingerId, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: m.move(t.fingerId, t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Down and up within one frame still press first.
                if (!known) m.press(*this, t.fingerId, t.position - t.deltaPosition);
                m.move(t.fingerId, t.position);
                m.release(*this, t.fingerId, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    const int mouse = PointerEvent::kMouse;
    if (Input::getMouseButtonDown(0) && touches.empty()) m.press(*this, mouse, Input::mousePosition());
    if (m.pointers.count(mouse)) {
        m.move(mouse, Input::mousePosition());
        if (!Input::getMouseButton(0)) m.release(*this, mouse, false);
    }
    seen.push_back(mouse);
    // Fingers that vanished without an end (input reset, focus lost) end as canceled.
    std::vector<int> gone;
    for (auto& [id, p] : m.pointers)
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) gone.push_back(id);
    for (int id : gone) m.release(*this, id, true);
}

void CanvasSystem::sceneLoaded() { impl_->pointers.clear(); }

std::vector<CanvasDrawItem> CanvasSystem::drawItems() const {
    std::vector<CanvasDrawItem> out;
    for (auto& h : elementsInDrawOrder()) {
        SceneObject& o = *h;
        UiLayout layout = UiLayout::of(o);
        Color tint = Color::white();
        if (auto b = o.findComponent<Button>(); b && b->isActiveAndEnabled()) tint = b->tint();
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            CanvasDrawItem item;
            item.object = h;
            item.color = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b, g->color.a * tint.a};
            Rect shown = layout.rect;
            if (auto* img = dynamic_cast<UiImage*>(g)) {
                item.kind = CanvasDrawItem::Kind::Image;
                item.picture = img->picture;
                shown = img->visibleRect();
                const Rect& r = layout.rect;
                if (r.width > 0 && r.height > 0)
                    item.uv = {(shown.x - r.x) / r.width, (shown.y - r.y) / r.height, shown.width / r.width,
                               shown.height / r.height};
            } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
                item.kind = CanvasDrawItem::Kind::RawImage;
                item.texture = raw->texture;
                item.uv = raw->uvRect;
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                item.kind = CanvasDrawItem::Kind::Text;
                item.text = text->text;
                item.fontSize = float(text->fontSize) * layout.pixelScale();
                item.alignment = text->alignment;
            } else {
                continue;
            }
            item.corners = layout.corners(shown);
            out.push_back(std::move(item));
        }
    }
    return out;
}

}  // namespace skipper
