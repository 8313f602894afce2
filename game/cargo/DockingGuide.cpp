#include "game/cargo/DockingGuide.h"

#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cargo/WinColl.h"

using skipper::Handle;
using skipper::SceneObject;

namespace {
// Tenths close in, where a metre decides the docking; whole metres farther out.
std::string metres(float m) {
    char buf[32];
    const float a = std::round(std::fabs(m) * 10) / 10;
    std::snprintf(buf, sizeof buf, a < 10 ? "%.1f" : "%.0f", double(a));
    return buf;
}
std::string side(float s) { return s > 0 ? "right" : "left"; }
}  // namespace

std::string DockingGuide::Line(const Approach& a) {
    const float off = std::fabs(a.across);
    // At the quay beside the slot: turning will not bring it in, moving along the quay will.
    if (a.along < kBeside && off > kSlotHalf && a.speed < kStill)
        return "Beside the slot: back off and come " + metres(off) + " m " + side(-a.side);
    std::string turn =
        std::fabs(a.headingError) < kHeadingGood
            ? "Heading good"
            : "Turn " + std::to_string(int(std::lround(std::fabs(a.headingError)))) + "\u00b0 " + side(a.headingError);
    std::string line = off < kOnLine ? "on the line" : metres(off) + " m " + side(a.side) + " of the line";
    return turn + " \u00b7 " + line;
}

Handle<SceneObject> DockingGuide::activeBerth() const {
    for (const auto& b : berthWatch->prichal)
        if (b && b->activeInHierarchy()) return b;
    return {};
}

void DockingGuide::onFrame() {
    const WinColl& watch = *berthWatch;
    Handle<SceneObject> berth = activeBerth();
    // Docked (loading) or no berth open: the berth watch has the panel.
    if (watch.prichalil || !berth) return;
    const skipper::Transform& b = berth->transform();
    const skipper::Transform& f = watch.transform();
    const glm::vec3 rel = f.position() - b.position();
    const glm::vec3 bx = b.right(), bz = b.forward();
    Approach a;
    a.across = glm::dot(rel, bx);
    a.along = glm::dot(rel, bz);
    const bool inRange = glm::length(glm::vec2(a.across, a.along)) <= range;
    if (!inRange) {
        if (!watch.EnterWinZOne) panel->setActive(false);
        return;
    }
    // The end nearer the quay should point at it: the bow along -bz, or the stern (bow along +bz).
    const glm::vec3 fwd = f.forward();
    const glm::vec3 want = glm::dot(fwd, bz) < 0 ? -bz : bz;
    const float have = glm::degrees(std::atan2(fwd.x, fwd.z)), goal = glm::degrees(std::atan2(want.x, want.z));
    a.headingError = std::remainder(goal - have, 360.0f);
    a.side = glm::dot(a.across * bx, f.right()) > 0 ? 1.0f : -1.0f;
    a.speed = watch.carRG ? watch.carRG->speed() : 0.0f;
    panel->setActive(true);
    text->text = Line(a);
}

SKIPPER_TYPE(DockingGuide, "DockingGuide") {
    type.base<skipper::Behaviour>();
    type.field("berthWatch", &DockingGuide::berthWatch);
    type.field("panel", &DockingGuide::panel);
    type.field("text", &DockingGuide::text);
    type.field("range", &DockingGuide::range);
}
