#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace skipper {

namespace {
bool live(const SceneObject& o) { return o.activeInHierarchy() && !o.destroyPending(); }
}  // namespace

CanvasLayout CanvasLayout::build(const std::vector<Canvas*>& canvases) {
    struct Root {
        SceneObject* object;
        const Canvas* canvas;
    };
    // Their objects in creation order, each once.
    std::vector<SceneObject*> objects;
    for (Canvas* c : canvases) objects.push_back(&c->owner());
    std::sort(objects.begin(), objects.end(),
              [](const SceneObject* a, const SceneObject* b) { return a->creationIndex() < b->creationIndex(); });
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    std::vector<Root> roots;
    for (SceneObject* o : objects) {
        if (!live(*o)) continue;
        auto c = o->findComponent<Canvas>();
        if (!c || !c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (auto p = o->parent(); p && !nested; p = p->parent()) nested = bool(p->findComponent<Canvas>());
        if (!nested) roots.push_back({o, c});
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });

    CanvasLayout out;
    auto walk = [&](auto&& self, SceneObject* o, const UiLayout& layout) -> void {
        Element e;
        e.object = Handle<SceneObject>(o);
        e.layout = layout;
        for (auto& c : o->components()) {
            if (auto* g = dynamic_cast<Graphic*>(c.get())) e.graphics.emplace_back(g);
            if (auto* b = dynamic_cast<Button*>(c.get()); b && !e.button && !b->destroyPending())
                e.button = Handle<Button>(b);
        }
        out.elements_.push_back(std::move(e));
        for (SceneObject* child : o->children())
            if (live(*child)) self(self, child, UiLayout::within(layout, *child));
    };
    for (const Root& r : roots) walk(walk, r.object, UiLayout::ofRootCanvas(*r.canvas));
    return out;
}

Handle<SceneObject> CanvasLayout::hitTest(glm::vec2 p) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const SceneObject* o = it->object.get();
        if (!o || !live(*o)) continue;
        bool sensitive = false;
        for (const Handle<Graphic>& g : it->graphics)
            if (g && g->receivesTouches()) sensitive = true;
        if (sensitive && it->layout.contains(p)) return it->object;
    }
    return {};
}

}  // namespace skipper
