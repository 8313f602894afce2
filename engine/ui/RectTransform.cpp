/*
 * Answers questions about an element's place by laying it out through UiLayout on each call, and
 * registers the layout fields. Nothing is cached here, so a result reflects the element and its
 * parents at that moment. Each such call walks the parent chain again, so keep a result that is
 * needed several times.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace skipper {

Rect RectTransform::rect() const { return UiLayout::of(owner()).rect; }

glm::mat3 RectTransform::localToScreen() const { return UiLayout::of(owner()).toScreen; }

std::array<glm::vec2, 4> RectTransform::screenCorners() const {
    UiLayout l = UiLayout::of(owner());
    return l.corners(l.rect);
}

Rect RectTransform::screenRect() const {
    auto c = screenCorners();
    // Starts from a corner and not from zero, so a box away from the origin is not stretched to
    // include it.
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::screenToLocal(glm::vec2 p) const { return UiLayout::of(owner()).toLocal(p); }

bool RectTransform::containsScreenPoint(glm::vec2 p) const { return UiLayout::of(owner()).contains(p); }

Handle<Canvas> RectTransform::canvas() const {
    Handle<Canvas> found;
    // The walk goes on past the first canvas: one found further up replaces it, so nested canvases
    // give the outermost.
    for (auto o = object(); o; o = o->parent())
        if (auto c = o->findComponent<Canvas>()) found = c;
    if (!found) return Handle<Canvas>::missing(owner().describe() + " is not on a canvas");
    return found;
}

}  // namespace skipper

SKIPPER_TYPE(skipper::RectTransform, "RectTransform") {
    using skipper::RectTransform;
    type.base<skipper::Component>();
    type.field("anchorMin", &RectTransform::anchorMin);
    type.field("anchorMax", &RectTransform::anchorMax);
    type.field("pivot", &RectTransform::pivot);
    type.field("anchoredPosition", &RectTransform::anchoredPosition);
    type.field("sizeDelta", &RectTransform::sizeDelta);
    type.field("rotation", &RectTransform::rotation);
}
