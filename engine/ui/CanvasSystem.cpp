/*
 * Keeps the list of joined canvases and a cached layout of them, and answers hit tests, pointer
 * queries and draw requests from that cache. Joining, leaving or a changed hierarchy version
 * forces a new gather; a stale flag or a new screen size forces only a new layOut. The pointer
 * router calls back into hitTest and sets the stale flag, so queries made afterwards see a fresh
 * layout.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/PointerRouter.h"

namespace skipper {

namespace {
// An object counts as inside itself; a null object, such as a hit test that found nothing, is
// inside nothing.
bool isInside(const SceneObject* o, const SceneObject& ancestor) {
    for (; o; o = o->parent().get())
        if (o == &ancestor) return true;
    return false;
}
}  // namespace

struct CanvasSystem::Impl {
    explicit Impl(CanvasSystem& system)
        : router([&system](glm::vec2 p) { return system.hitTest(p); }, [this] { stale = true; }) {}

    std::vector<Canvas*> canvases;
    PointerRouter router;
    CanvasLayout layout;
    // What the layout was made from: the hierarchy as gathered, and whether the layout is still
    // as things stand.
    bool gathered = false;
    // Compared only once gathered is true, so the starting zero carries no meaning.
    uint64_t hierarchy = 0;
    bool stale = true;
    glm::ivec2 screen{0};

    const CanvasLayout& current() {
        if (!gathered || hierarchy != SceneObject::hierarchyVersion()) {
            layout.gather(canvases);
            hierarchy = SceneObject::hierarchyVersion();
            gathered = true;
            // A gather leaves the draw order pointing at discarded elements, so layOut must follow
            // even if the screen is unchanged.
            stale = true;
        }
        const glm::ivec2 now(Screen::width(), Screen::height());
        if (stale || screen != now) {
            layout.layOut();
            screen = now;
            stale = false;
        }
        return layout;
    }
};

CanvasSystem::CanvasSystem() : impl_(std::make_unique<Impl>(*this)) {}
CanvasSystem::~CanvasSystem() = default;

CanvasSystem& CanvasSystem::instance() { return Engine::joined<CanvasSystem>(); }

void CanvasSystem::add(Canvas* c) {
    auto& list = impl_->canvases;
    // A canvas is listed once however often it is added.
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    impl_->gathered = false;
}

void CanvasSystem::remove(Canvas* c) {
    std::erase(impl_->canvases, c);
    impl_->gathered = false;
}

const CanvasLayout& CanvasSystem::layout() const { return impl_->current(); }

Handle<SceneObject> CanvasSystem::hitTest(glm::vec2 p) const { return layout().hitTest(p); }

bool CanvasSystem::pointerHeldOver(const SceneObject& element) const {
    // Only the topmost hit counts, so another touch-sensitive element covering this one blocks it.
    for (auto& [id, p] : impl_->router.pointers())
        if (isInside(hitTest(p.position).get(), element)) return true;
    return false;
}

bool CanvasSystem::pressedOn(const SceneObject& element) const {
    for (auto& [id, p] : impl_->router.pointers()) {
        // Both ends must lie in the element: where the pointer went down and what is under it now.
        if (!p.clickable || !isInside(p.pressed.get(), element)) continue;
        if (isInside(hitTest(p.position).get(), element)) return true;
    }
    return false;
}

std::vector<CanvasDrawItem> CanvasSystem::drawItems() const {
    // The frame's behaviours may have moved, filled or turned elements since the pointer step.
    impl_->stale = true;
    return canvasDrawList(layout());
}

// Only marks the layout; the work waits until something asks for it.
void CanvasSystem::inputFrame() { impl_->stale = true; }

void CanvasSystem::pointerEvents() { impl_->router.route(); }

void CanvasSystem::sceneLoaded() { impl_->router.clear(); }

}  // namespace skipper
