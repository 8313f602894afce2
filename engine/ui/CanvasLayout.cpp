/*
 * Keeps a flat copy of the canvas hierarchy and works out positions from it. Gathering stores
 * elements parents first, with one index range for each root canvas; layOut then sorts the roots,
 * computes layouts in a single forward pass and fills the draw order, which hitTest reads
 * backwards. The draw order points into the gathered elements, so after a gather it must be
 * rebuilt by layOut before anyone reads it.
 */
#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace skipper {

namespace {
bool live(const SceneObject& o) { return o.activeInHierarchy() && !o.destroyPending(); }
}  // namespace

void CanvasLayout::gather(const std::vector<Canvas*>& canvases) {
    roots_.clear();
    gathered_.clear();
    // Their objects in creation order, each once.
    std::vector<SceneObject*> objects;
    for (Canvas* c : canvases) objects.push_back(&c->owner());
    // Sorting brings repeats of an object together, which unique relies on, and sets the creation
    // order that canvases with equal sorting order fall back to.
    std::sort(objects.begin(), objects.end(),
              [](const SceneObject* a, const SceneObject* b) { return a->creationIndex() < b->creationIndex(); });
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());

    // Stores an object before its children. A root A with children B and C, and D under B, is
    // stored as A, B, D, C with parents -1, 0, 1, 0.
    auto walk = [&](auto&& self, SceneObject* o, int parent) -> void {
        Element e;
        e.object = Handle<SceneObject>(o);
        e.parent = parent;
        if (auto* rt = o->findComponent<RectTransform>()) e.rect = Handle<RectTransform>(rt);
        for (auto& c : o->components()) {
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                using Kind = Part::Kind;
                const Kind kind = dynamic_cast<UiImage*>(g)    ? Kind::Image
                                  : dynamic_cast<RawImage*>(g) ? Kind::RawImage
                                  : dynamic_cast<Text*>(g)     ? Kind::Text
                                                               : Kind::Other;
                e.graphics.push_back({Handle<Graphic>(g), kind});
            }
            if (auto* b = dynamic_cast<Button*>(c.get()); b && !e.button && !b->destroyPending())
                e.button = Handle<Button>(b);
        }
        // Children refer to this element by index, because a pointer would dangle when the vector
        // grows.
        const int at = int(gathered_.size());
        gathered_.push_back(std::move(e));
        for (SceneObject* child : o->children())
            if (live(*child)) self(self, child, at);
    };
    for (SceneObject* o : objects) {
        if (!live(*o)) continue;
        Canvas* c = o->findComponent<Canvas>();
        if (!c) continue;
        bool nested = false;
        // A canvas below another is reached by the outer canvas's walk; starting one here too
        // would list its elements twice.
        for (auto p = o->parent(); p && !nested; p = p->parent()) nested = bool(p->findComponent<Canvas>());
        if (nested) continue;
        const size_t begin = gathered_.size();
        walk(walk, o, -1);
        roots_.push_back({Handle<Canvas>(c), begin, gathered_.size()});
    }
}

void CanvasLayout::layOut() {
    std::vector<const Root*> roots;
    for (const Root& r : roots_)
        if (r.canvas && r.canvas->isActiveAndEnabled()) roots.push_back(&r);
    // Stability matters: canvases with equal sortingOrder must stay in creation order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root* a, const Root* b) { return a->canvas->sortingOrder < b->canvas->sortingOrder; });
    order_.clear();
    for (const Root* r : roots)
        for (size_t i = r->begin; i < r->end; ++i) {
            // Parents were gathered before their children, so theirs is worked out already.
            Element& e = gathered_[i];
            const Element* parent = e.parent >= 0 ? &gathered_[size_t(e.parent)] : nullptr;
            const SceneObject* o = e.object.get();
            // A hidden parent hides its whole subtree. The layout of a hidden element is left as
            // it was, so it must not be used.
            e.shown = o && live(*o) && (!parent || parent->shown);
            if (e.shown) {
                if (!parent) {
                    e.layout = UiLayout::ofRootCanvas(*r->canvas);
                } else {
                    // A RectTransform about to be destroyed counts as none.
                    const RectTransform* rt = e.rect && !e.rect->destroyPending() ? e.rect.get() : nullptr;
                    e.layout = UiLayout::within(parent->layout, rt, o->transform().localScale());
                }
            }
            // Hidden elements are listed too, so readers have to check shown.
            order_.push_back(&e);
        }
}

Handle<SceneObject> CanvasLayout::hitTest(glm::vec2 p) const {
    // The last drawn lies on top, so the search runs from the end.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Element& e = **it;
        const SceneObject* o = e.object.get();
        // Objects may have been deactivated or destroyed since the last layOut, so this is asked
        // again.
        if (!e.shown || !o || !live(*o)) continue;
        bool sensitive = false;
        for (const Part& part : e.graphics)
            if (part.graphic && part.graphic->receivesTouches()) sensitive = true;
        if (sensitive && e.layout.contains(p)) return e.object;
    }
    return {};
}

}  // namespace skipper
