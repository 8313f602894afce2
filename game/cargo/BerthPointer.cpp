#include "game/cargo/BerthPointer.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/cargo/WinColl.h"

namespace {
// The distance as shown: to a tenth of a metre.
float shownMetres(float metres) { return std::round(std::fmax(metres, 0.0f) * 10) / 10; }
constexpr float kGap = 4;  // pixels between the tag and what it keeps clear of
}  // namespace

std::string BerthPointer::Distance(float metres) {
    char buf[32];
    const float m = shownMetres(metres);
    std::snprintf(buf, sizeof buf, m < 10 ? "%.1f m" : "%.0f m", double(m));
    return buf;
}

void BerthPointer::onLateFrame() {
    const WinColl& watch = *berthWatch;
    const glm::vec3 ferry = watch.transform().position();
    glm::vec3 to = watch.forST - ferry;
    to.y = 0;
    const float distance = glm::length(to);
    const glm::vec3 dir = distance > 1e-3f ? to / distance : watch.transform().forward();
    skipper::Transform& arrow = watch.strelka->transform();
    arrow.setPosition({ferry.x + dir.x * radius, height, ferry.z + dir.z * radius});
    // Pointing along the surface, its face turned about that line toward the camera: full face
    // when the berth lies to one side, flat (read from above) when it lies ahead or astern.
    auto camera = skipper::Camera::main();
    glm::vec3 face(0, 1, 0);
    if (camera) {
        const glm::vec3 toCamera = camera->transform().position() - arrow.position();
        const glm::vec3 across = toCamera - glm::dot(toCamera, dir) * dir;
        if (glm::length(across) > 1e-3f && across.y > 0) face = glm::normalize(across);
    }
    arrow.setRotation(glm::quatLookAtLH(dir, face));
    // Alongside, or loading, it would lie across the quay: the accuracy panel guides from there.
    const bool shown = !watch.prichalil && distance > radius + kNear;
    for (skipper::SceneObject* part : watch.strelka->children())
        if (part->activeSelf() != shown) part->setActive(shown);
    if (!shown) {
        if (tag->owner().activeSelf()) tag->owner().setActive(false);
        return;
    }
    // Written again only when the figure shown changes (most frames it stays).
    if (shownMetres(distance) != shown_ || label->text != shownText_) {
        shown_ = shownMetres(distance);
        shownText_ = Distance(distance);
        label->text = shownText_;
    }
    auto canvas = tag->canvas();
    if (!camera || !canvas) return;
    const glm::vec3 p = camera->worldToScreenPoint(arrow.position());
    // Behind the camera it has no place on the screen.
    tag->owner().setActive(p.z > 0);
    // Just under the arrow, so the label never hides it.
    tag->anchoredPosition = glm::vec2(p.x, p.y) / canvas->scaleFactor() - glm::vec2(0, kBelow);
    // Never over the corner view, its buttons or the controls along the bottom: below one instead,
    // or above it where below would leave the screen (moving past one may bring it over the next,
    // so until it lies clear of all).
    // Each rectangle is laid out once a frame; the tag's again only when it moves.
    std::vector<skipper::Rect> clearOf;
    for (const auto& clear : keepClearOf)
        if (clear && clear->owner().activeInHierarchy()) clearOf.push_back(clear->screenRect());
    skipper::Rect t = tag->screenRect();
    for (size_t pass = 0; pass <= keepClearOf.size(); ++pass) {
        bool moved = false;
        for (const skipper::Rect& c : clearOf) {
            if (t.x < c.x + c.width && c.x < t.x + t.width && t.y < c.y + c.height && c.y < t.y + t.height) {
                // The tag hangs from its top edge.
                const bool fitsBelow = c.y - kGap - t.height >= 0;
                const float top = fitsBelow ? c.y - kGap : c.yMax() + kGap + t.height;
                tag->anchoredPosition.y = top / canvas->scaleFactor();
                t = tag->screenRect();
                moved = true;
            }
        }
        if (!moved) break;
    }
}

SKIPPER_TYPE(BerthPointer, "BerthPointer") {
    type.base<skipper::Behaviour>();
    type.field("berthWatch", &BerthPointer::berthWatch);
    type.field("tag", &BerthPointer::tag);
    type.field("label", &BerthPointer::label);
    type.field("radius", &BerthPointer::radius);
    type.field("height", &BerthPointer::height);
    type.field("keepClearOf", &BerthPointer::keepClearOf);
}
