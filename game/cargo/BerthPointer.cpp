#include "game/cargo/BerthPointer.h"

#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/cargo/WinColl.h"

std::string BerthPointer::Distance(float metres) {
    char buf[32];
    const float m = std::round(std::fmax(metres, 0.0f) * 10) / 10;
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
    arrow.setRotation(glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)));
    // Alongside, or loading, it would lie across the quay: the accuracy panel guides from there.
    const bool shown = !watch.prichalil && distance > radius + kNear;
    for (skipper::SceneObject* part : watch.strelka->children())
        if (part->activeSelf() != shown) part->setActive(shown);
    if (!shown) {
        if (tag->owner().activeSelf()) tag->owner().setActive(false);
        return;
    }
    label->text = Distance(distance);
    auto camera = skipper::Camera::main();
    auto canvas = tag->canvas();
    if (!camera || !canvas) return;
    const glm::vec3 p = camera->worldToScreenPoint(arrow.position() + glm::vec3(0, 4, 0));
    // Behind the camera it has no place on the screen.
    tag->owner().setActive(p.z > 0);
    tag->anchoredPosition = glm::vec2(p.x, p.y) / canvas->scaleFactor();
}

SKIPPER_TYPE(BerthPointer, "BerthPointer") {
    type.base<skipper::Behaviour>();
    type.field("berthWatch", &BerthPointer::berthWatch);
    type.field("tag", &BerthPointer::tag);
    type.field("label", &BerthPointer::label);
    type.field("radius", &BerthPointer::radius);
    type.field("height", &BerthPointer::height);
}
