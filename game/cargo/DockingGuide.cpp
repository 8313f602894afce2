#include "game/cargo/DockingGuide.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cargo/BerthPointer.h"
#include "game/cargo/WinColl.h"

using skipper::Handle;
using skipper::SceneObject;

namespace {
std::string side(float s) { return s > 0 ? "right" : "left"; }
}  // namespace

bool DockingGuide::Beside(const Approach& a) {
    // At the quay beside the slot: turning will not bring it in, moving along the quay will.
    return a.along < kBeside && std::fabs(a.across) > kSlotHalf && a.speed < kStill;
}

std::string DockingGuide::Line(const Approach& a) {
    const float off = std::fabs(a.across);
    if (Beside(a)) return "Beside the slot: back off and come " + BerthPointer::Distance(off) + " " + side(-a.side);
    std::string turn =
        std::fabs(a.headingError) < kHeadingGood
            ? "Heading good"
            : "Turn " + std::to_string(int(std::lround(std::fabs(a.headingError)))) + "\u00b0 " + side(a.headingError);
    std::string line =
        off < kOnLine ? "on the line" : BerthPointer::Distance(off) + " " + side(a.side) + " of the line";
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
    // Beside the slot the ramp's "stop to dock" would tell a stopped ferry to stop: it gives way.
    if (rampLine && rampLine->activeSelf() == Beside(a)) rampLine->setActive(!Beside(a));
}

SKIPPER_TYPE(DockingGuide, "DockingGuide") {
    type.base<skipper::Behaviour>();
    type.field("berthWatch", &DockingGuide::berthWatch);
    type.field("panel", &DockingGuide::panel);
    type.field("text", &DockingGuide::text);
    type.field("rampLine", &DockingGuide::rampLine);
    type.field("range", &DockingGuide::range);
}
