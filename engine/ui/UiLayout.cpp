#include "engine/ui/UiLayout.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace skipper {

glm::mat3 uiTranslate(glm::vec2 t) {
    glm::mat3 m(1);
    m[2] = glm::vec3(t, 1);
    return m;
}

glm::mat3 uiRotate(float degrees) {
    float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    glm::mat3 m(1);
    m[0] = {c, s, 0};
    m[1] = {-s, c, 0};
    return m;
}

glm::mat3 uiScale(glm::vec2 s) {
    glm::mat3 m(1);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

UiLayout UiLayout::ofRootCanvas(const Canvas& canvas) {
    glm::vec2 size = canvas.size();
    return {{0, 0, size.x, size.y}, uiScale(glm::vec2(canvas.scaleFactor()))};
}

UiLayout UiLayout::within(const UiLayout& parent, const SceneObject& o) {
    return within(parent, o.findComponent<RectTransform>(), o.transform().localScale());
}

UiLayout UiLayout::within(const UiLayout& parent, const RectTransform* rt, glm::vec3 s) {
    if (!rt) return parent;
    const Rect& pr = parent.rect;
    glm::vec2 pmin{pr.x, pr.y}, psize{pr.width, pr.height};
    glm::vec2 amin = pmin + rt->anchorMin * psize;
    glm::vec2 amax = pmin + rt->anchorMax * psize;
    glm::vec2 size = (amax - amin) + rt->sizeDelta;
    glm::vec2 pivotAt = amin + (amax - amin) * rt->pivot + rt->anchoredPosition;
    UiLayout out;
    out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    // translate * rotate * scale, written out (every element of every canvas, every frame); most
    // elements do not turn, and need no cosine.
    float c = 1, sn = 0;
    if (rt->rotation != 0) {
        const float a = glm::radians(rt->rotation);
        c = std::cos(a);
        sn = std::sin(a);
    }
    glm::mat3 local;
    local[0] = {c * s.x, sn * s.x, 0};
    local[1] = {-sn * s.y, c * s.y, 0};
    local[2] = {pivotAt, 1};
    out.toScreen = parent.toScreen * local;
    return out;
}

namespace {
// The layout of `o`, given the layout of `top`, an object above it (null: the screen above all).
UiLayout down(const SceneObject* o, const SceneObject* top, const UiLayout& start) {
    if (o == top) return start;
    return UiLayout::within(down(o->parentObject(), top, start), *o);
}
}  // namespace

UiLayout UiLayout::of(const SceneObject& o) {
    // The outermost canvas up the chain is the root canvas; what lies above it does not matter.
    // No list of the chain is made: this runs for every rectangle a behaviour asks for.
    const SceneObject* top = nullptr;
    const Canvas* root = nullptr;
    for (const SceneObject* p = &o; p; p = p->parentObject())
        if (const Canvas* c = p->findComponent<Canvas>()) {
            root = c;
            top = p;
        }
    if (root) return down(&o, top, ofRootCanvas(*root));
    return down(&o, nullptr, {{0, 0, float(Screen::width()), float(Screen::height())}, glm::mat3(1)});  // plain pixels
}

std::array<glm::vec2, 4> UiLayout::corners(const Rect& r) const {
    auto at = [&](float x, float y) { return glm::vec2(toScreen * glm::vec3(x, y, 1)); };
    return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

glm::vec2 UiLayout::toLocal(glm::vec2 p) const { return glm::vec2(glm::inverse(toScreen) * glm::vec3(p, 1)); }

bool UiLayout::contains(glm::vec2 p) const {
    if (glm::determinant(toScreen) == 0) return false;  // scaled to nothing
    glm::vec2 l = toLocal(p);
    // A hair of slack so that points on an edge stay on it after the inverse map's rounding.
    const float eps = 1e-3f;
    return l.x >= rect.x - eps && l.x <= rect.xMax() + eps && l.y >= rect.y - eps && l.y <= rect.yMax() + eps;
}

float UiLayout::pixelScale() const { return glm::length(glm::vec2(toScreen[1])); }

}  // namespace skipper
