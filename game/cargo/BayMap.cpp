#include "game/cargo/BayMap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RawImage.h"
#include "game/cargo/WinColl.h"
#include "game/vocabulary/SceneNames.h"

using skipper::Color;
using skipper::Gui;

namespace {
constexpr Color kWater{0.11f, 0.27f, 0.42f, 0.92f};
constexpr Color kSolid{0.78f, 0.74f, 0.66f, 1};
constexpr Color kBerth{0.45f, 0.5f, 0.55f, 1};
constexpr Color kActive{1, 0.82f, 0.15f, 1};
constexpr Color kFerry{1, 1, 1, 1};
constexpr Color kBow{0.95f, 0.3f, 0.2f, 1};

float headingOf(glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }

bool under(const skipper::Transform& t, const skipper::Transform& root) {
    for (const skipper::Transform* p = &t; p; p = p->owner().parent() ? &p->owner().parent()->transform() : nullptr)
        if (p == &root) return true;
    return false;
}
}  // namespace

void BayMap::onStart() {
    collect();
    fitBounds();
    label();
}

void BayMap::label() { buttonLabel->text = shown ? "CAMERA" : "MAP"; }

void BayMap::collect() {
    solids_.clear();
    const skipper::Transform& ferry = berthWatch->transform();
    for (const auto& c : skipper::Scene::findObjectsOfType<skipper::Collider>()) {
        const skipper::SceneObject& o = c->owner();
        // Triggers are not in the way and cars are cargo; quays and hazards are what the map is for.
        if (c->isTrigger || o.compareTag(SceneNames::kTagCars)) continue;
        if (under(o.transform(), ferry)) continue;
        const skipper::Collider::Shape s = c->shape();
        glm::vec3 lo(0), hi(0);
        switch (s.kind) {
            case skipper::Collider::Shape::Box: lo = -s.size * 0.5f, hi = s.size * 0.5f; break;
            case skipper::Collider::Shape::Sphere: lo = glm::vec3(-s.radius), hi = glm::vec3(s.radius); break;
            case skipper::Collider::Shape::Capsule: {
                glm::vec3 e(s.radius);
                e[s.axis] = std::max(s.radius, s.height * 0.5f);
                lo = -e, hi = e;
                break;
            }
            case skipper::Collider::Shape::ConvexHull:
                if (!s.points || s.points->empty()) continue;
                lo = hi = s.points->front();
                for (glm::vec3 p : *s.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
                break;
        }
        const skipper::Transform& t = o.transform();
        const glm::vec3 mid = t.transformPoint(c->center + (lo + hi) * 0.5f);
        const glm::vec3 ax = t.transformPoint(c->center + glm::vec3(hi.x, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f));
        const glm::vec3 az = t.transformPoint(c->center + glm::vec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, hi.z));
        // Below the water line by more than a keel it is the sea bed's, not in the way.
        if (t.transformPoint(c->center + hi).y < -6 && t.transformPoint(c->center + lo).y < -6) continue;
        Footprint f;
        f.centre = {mid.x, mid.z};
        f.half = {glm::length(glm::vec2(ax.x - mid.x, ax.z - mid.z)),
                  glm::length(glm::vec2(az.x - mid.x, az.z - mid.z))};
        f.heading = headingOf(t.forward());
        solids_.push_back(f);
    }
}

void BayMap::fitBounds() {
    // The berths and the ferry frame the bay; solids far beyond them are land the map leaves out.
    glm::vec3 f = berthWatch->transform().position();
    low_ = high_ = {f.x, f.z};
    for (const auto& b : berthWatch->prichal) {
        if (!b) continue;
        const glm::vec3 p = b->transform().position();
        low_ = glm::min(low_, glm::vec2(p.x, p.z));
        high_ = glm::max(high_, glm::vec2(p.x, p.z));
    }
    low_ -= glm::vec2(margin);
    high_ += glm::vec2(margin);
}

glm::vec2 BayMap::toGui(glm::vec2 w) const {
    const glm::vec2 size = high_ - low_, mid = (high_ + low_) * 0.5f;
    const float s = std::min(area_.width / size.x, area_.height / size.y);
    return {area_.x + area_.width * 0.5f + (w.x - mid.x) * s, area_.y + area_.height * 0.5f - (w.y - mid.y) * s};
}

void BayMap::Toggle() {
    shown = !shown;
    label();
}

void BayMap::Hide() {
    shown = false;
    label();
}

void BayMap::onFrame() {
    if (skipper::Input::getKeyDown(skipper::Key::M)) Toggle();
    if (overview) overview->setEnabled(!shown);
    // Nor is its picture shown (it would be an empty image wherever the map gives way).
    if (auto picture = view->owner().getComponent<skipper::RawImage>(); picture && picture->enabled() == shown)
        picture->setEnabled(!shown);
}

void BayMap::fillQuad(glm::vec2 centre, glm::vec2 half, float heading, Color color, glm::vec2 least) const {
    const glm::vec2 size = high_ - low_;
    const float s = std::min(area_.width / size.x, area_.height / size.y);
    const glm::vec2 c = toGui(centre);
    const glm::vec2 h = glm::max(half * s, least * pixel_);
    Gui::saveMatrix();
    Gui::rotateAroundPivot(heading, c);
    Gui::fill({c.x - h.x, c.y - h.y, h.x * 2, h.y * 2}, color);
    Gui::restoreMatrix();
}

void BayMap::onGui() {
    // Popups (pause, win, loss) stop time and lie on the canvas, under this pass: the map gives way.
    // Everything below only draws.
    if (!shown || !Gui::recording() || !view->owner().activeInHierarchy() || skipper::Time::timeScale() <= 0) return;
    const skipper::Rect r = view->screenRect();
    area_ = {r.x, float(skipper::Screen::height()) - r.y - r.height, r.width, r.height};
    // Marks are sized for a 180-pixel-high corner and grow with it.
    pixel_ = std::max(1.0f, area_.height / 180.0f);
    Gui::fill(area_, kWater);
    for (const Footprint& f : solids_) {
        // Only what lies inside the map's frame; land far off would cover the corner.
        if (f.centre.x < low_.x || f.centre.x > high_.x || f.centre.y < low_.y || f.centre.y > high_.y) continue;
        fillQuad(f.centre, f.half, f.heading, kSolid, {1.5f, 1.5f});  // a buoy still shows
    }
    for (const auto& b : berthWatch->prichal) {
        if (!b) continue;
        const skipper::Transform& t = b->transform();
        const glm::vec3 p = t.transformPoint({0, 0, 15});
        fillQuad({p.x, p.z}, {7, 15}, headingOf(t.forward()), b->activeInHierarchy() ? kActive : kBerth, {5, 8});
    }
    // The ferry as a mark of its own size on the screen, its bow red, turned to its heading.
    const skipper::Transform& ferry = berthWatch->transform();
    const glm::vec3 p = ferry.position();
    const glm::vec2 c = toGui({p.x, p.z});
    const float k = pixel_;
    Gui::saveMatrix();
    Gui::rotateAroundPivot(headingOf(ferry.forward()), c);
    Gui::fill({c.x - 4 * k, c.y - 8 * k, 8 * k, 17 * k}, kFerry);
    Gui::fill({c.x - 4 * k, c.y - 11 * k, 8 * k, 4 * k}, kBow);
    Gui::restoreMatrix();
}

SKIPPER_TYPE(BayMap, "BayMap") {
    type.base<skipper::Behaviour>();
    type.field("berthWatch", &BayMap::berthWatch);
    type.field("view", &BayMap::view);
    type.field("overview", &BayMap::overview);
    type.field("buttonLabel", &BayMap::buttonLabel);
    type.field("shown", &BayMap::shown);
    type.field("margin", &BayMap::margin);
    type.op("Toggle", &BayMap::Toggle);
    type.op("Hide", &BayMap::Hide);
}
