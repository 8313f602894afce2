#include "autopilot/Autopilot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include "autopilot/Helm.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/piloting/WheelControl.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::Handle;
using skipper::Key;
using skipper::Scene;
using skipper::SceneObject;

namespace autopilot {

namespace {
// The telegraph's buttons, in the order of Helm::kOrders, and the lever angle each one shows.
constexpr std::array<const char*, 7> kOrderButtons{"BtnFullR", "BtnHalfR", "BtnSlowR", "BtnSTOP",
                                                   "BtnSlowA", "BtnHalfA", "BtnFullA"};
constexpr std::array<float, 7> kLeverAngles{-120, -90, -60, 0, 60, 90, 120};

constexpr int kWheelFinger = 0;
constexpr float kCruise = 18.0f;        // a little under full ahead's 20, so the order can settle
constexpr float kDepartOut = 45.0f;     // clear of the quay before turning
constexpr float kApproachOut = 110.0f;  // where the run in along a berth's axis starts
constexpr float kKeysWithin = 20.0f;    // the last metres are crept in on the arrow keys
constexpr float kHazardClear = 30.0f;   // a course passing nearer a hazard's edge than this steers round it
constexpr float kHazardBerth = 42.0f;   // and passes it this far off

glm::vec3 flat(glm::vec3 v) { return {v.x, 0, v.z}; }
glm::vec3 unit(glm::vec3 v) {
    v = flat(v);
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : glm::vec3(0, 0, 1);
}
float headingOf(glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }
glm::vec3 rightOf(glm::vec3 f) { return {f.z, 0, -f.x}; }
// From one heading to another the short way round, -180..180.
float headingChange(float to, float from) { return skipper::Transform::deltaAngle(from, to); }

glm::vec2 centreOf(const SceneObject& o) {
    const skipper::Rect r = o.getComponent<skipper::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::string textOf(const char* name) {
    Handle<SceneObject> o = Scene::find(name);
    if (!o) return {};
    auto* t = o->findComponent<skipper::Text>();
    return t ? t->text : std::string();
}

// The first whole number in a text ("Ferry Crash: 2/5" gives 2); 0 if none.
int firstNumber(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(s[i]))) return std::atoi(s.c_str() + i);
    return 0;
}

bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

float cross2(glm::vec3 a, glm::vec3 b) { return a.x * b.z - a.z * b.x; }

// The point of segment ab nearest to p, on the water plane.
glm::vec3 nearestOn(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    const glm::vec3 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    const float t = l2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// The nearest points of two segments on the water plane: first on pq, then on ab.
std::pair<glm::vec3, glm::vec3> nearestBetween(glm::vec3 p, glm::vec3 q, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 r = q - p, s = b - a;
    const float d = cross2(r, s);
    if (std::fabs(d) > 1e-6f) {
        const float t = cross2(a - p, s) / d, u = cross2(a - p, r) / d;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return {p + r * t, p + r * t};  // they cross
    }
    std::pair<glm::vec3, glm::vec3> best{p, nearestOn(a, b, p)};
    auto consider = [&](glm::vec3 onPath, glm::vec3 onHazard) {
        if (glm::length(onPath - onHazard) < glm::length(best.first - best.second)) best = {onPath, onHazard};
    };
    consider(q, nearestOn(a, b, q));
    consider(nearestOn(p, q, a), a);
    consider(nearestOn(p, q, b), b);
    return best;
}
}  // namespace

Autopilot::Autopilot(skipper::ScriptedInput& input, int lastLevel) : hands_(input), lastLevel_(lastLevel) {}

std::string Autopilot::describe(const LevelOutcome& o) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "Autopilot: level %d won in %.1f s, ferry crashes %d, car crashes %d, stars %d, full speed %.0f%%, "
                  "retries %d",
                  o.level, o.seconds, o.ferryCrashes, o.carCrashes, o.stars, 100.0f * o.fullSpeedShare, o.retries);
    return line;
}

skipper::Runtime::BeforeFrame Autopilot::player(int lastLevel) {
    auto pilot = std::make_shared<std::unique_ptr<Autopilot>>();
    return [pilot, lastLevel](skipper::ScriptedInput& input) {
        if (!*pilot) *pilot = std::make_unique<Autopilot>(input, lastLevel);
        (*pilot)->think();
        return !(*pilot)->finished();
    };
}

bool Autopilot::tapOn(const char* name) {
    Handle<SceneObject> o = Scene::find(name);
    if (!o || hands_.tapping()) return false;
    return hands_.tap(centreOf(*o));
}

void Autopilot::think() {
    hands_.frame();
    if (finished_) return;
    const bool inLevel =
        skipper::SceneManager::activeSceneName() == SceneNames::kSceneGame && bool(Scene::find(SceneNames::kFerry));
    if (!inLevel) {
        if (ferry_ || leg_ != Leg::None) hands_.releaseAll();
        ferry_ = {};
        leg_ = Leg::None;
        menu();
        return;
    }
    if (!ferry_ || ferry_.get() != Scene::find(SceneNames::kFerry).get()) startLevel();
    level();
}

void Autopilot::menu() {
    // A tap, then time for the scene it opens: the newest level that is open, else the way to it.
    menuWait_ -= skipper::Time::unscaledDeltaTime();
    if (menuWait_ > 0) return;
    for (int n = lastLevel_; n >= 1; --n) {
        Handle<SceneObject> button = Scene::find(SceneNames::levelButton(n));
        if (!button) continue;
        Handle<SceneObject> lock = button->findChild("Lock");
        if (lock && lock->activeInHierarchy()) continue;
        if (tapOn(SceneNames::levelButton(n).c_str())) menuWait_ = 1.0f;
        return;
    }
    for (const char* way : {"BtnPlay", "BtnStart"})
        if (tapOn(way)) {
            menuWait_ = 1.0f;
            return;
        }
}

void Autopilot::startLevel() {
    hands_.releaseAll();
    const int retries = (now_.level == skipper::PreferenceStore::getInt(ProgressKeys::kLevelCurrent) && !reported_)
                            ? now_.retries + (ferry_ ? 1 : 0)
                            : 0;
    ferry_ = Scene::find(SceneNames::kFerry);
    now_ = LevelOutcome{};
    now_.level = skipper::PreferenceStore::getInt(ProgressKeys::kLevelCurrent);
    now_.retries = retries;
    reported_ = false;
    levelTime_ = fullTime_ = 0;
    engineLevel_ = 0;
    order_ = Helm::kStop;
    sinceOrder_ = sinceTap_ = 0;
    berth_ = lastBerth_ = {};
    leg_ = Leg::None;
    rampTapped_ = -100;
    car_ = {};
    camera_ = {};
    noteHazards();
    skipper::Log::info("Autopilot: level " + std::to_string(now_.level) + " started");
}

void Autopilot::noteHazards() {
    // As a player sees them on the water: rocks and breakwaters, by their solid outline.
    hazards_.clear();
    for (const auto& o : Scene::findWithTag("Hazard")) {
        const skipper::Transform& t = o->transform();
        const glm::vec3 c = flat(t.position());
        if (auto sphere = o->findComponent<skipper::SphereCollider>()) {
            hazards_.push_back({c, c, sphere->radius});
        } else if (auto box = o->findComponent<skipper::BoxCollider>()) {
            // The long side as a line, the short side as its radius.
            const bool alongZ = box->size.z >= box->size.x;
            const float half = 0.5f * (alongZ ? box->size.z - box->size.x : box->size.x - box->size.z);
            const glm::vec3 axis = unit(alongZ ? t.forward() : t.right());
            const glm::vec3 mid = flat(t.position() + t.rotation() * box->center);
            hazards_.push_back({mid - axis * half, mid + axis * half, 0.5f * std::min(box->size.x, box->size.z)});
        }
    }
}

glm::vec3 Autopilot::clearOfHazards(glm::vec3 from, glm::vec3 to) const {
    const Hazard* first = nullptr;
    std::pair<glm::vec3, glm::vec3> at;
    float firstAlong = 1e9f;
    for (const Hazard& h : hazards_) {
        const auto near = nearestBetween(from, to, h.a, h.b);
        if (glm::length(near.first - near.second) >= h.radius + kHazardClear) continue;
        const float along = glm::length(near.first - from);
        if (along < firstAlong) {
            firstAlong = along;
            first = &h;
            at = near;
        }
    }
    if (!first) return to;
    // Abeam of the hazard on the side the course already passes it (to the left if dead ahead).
    glm::vec3 side = at.first - at.second;
    if (glm::length(side) < 0.5f) {
        const glm::vec3 d = unit(to - from);
        side = {-d.z, 0, d.x};
    }
    return at.second + unit(side) * (first->radius + kHazardBerth);
}

void Autopilot::level() {
    const float dt = skipper::Time::deltaTime();
    levelTime_ += dt;
    sinceTap_ += skipper::Time::unscaledDeltaTime();
    sinceOrder_ += skipper::Time::unscaledDeltaTime();

    // The lever shows the engine order; the engine follows it with its lag.
    if (Handle<SceneObject> lever = Scene::find(SceneNames::kTelegraphPivot)) {
        const float angle = lever->getComponent<skipper::RectTransform>()->rotation;
        for (size_t i = 0; i < kLeverAngles.size(); ++i)
            if (std::fabs(kLeverAngles[i] - angle) < 1) order_ = int(i);
    }
    engineLevel_ = Helm::engineAfter(engineLevel_, Helm::kOrders[size_t(order_)], dt);
    if (std::fabs(Helm::kOrders[size_t(order_)]) >= 0.6f) fullTime_ += dt;

    if (Scene::find("PopupWin")) return wonLevel();
    if (Scene::find("PopupLose")) {
        // Lost (five crashes, a car in the water): start the level again.
        hands_.releaseAll();
        if (sinceTap_ > 1 && tapOn("BtnLoseRestart")) sinceTap_ = 0;
        return;
    }
    if (Scene::find("PopupPause")) {
        if (sinceTap_ > 1 && tapOn("BtnResume")) sinceTap_ = 0;
        return;
    }

    // A lit parking marker: a car is being driven (the camera follows it).
    Handle<SceneObject> marker;
    for (const auto& m : Scene::findWithTag(SceneNames::kTagFerrysDots)) marker = m;
    if (!camera_ || !camera_->owner().activeInHierarchy() || camera_->owner().destroyPending())
        camera_ = Scene::findObjectOfType<skipper::ChaseCamera>();
    auto& camera = camera_;
    if (marker && camera && camera->target && &camera->target->owner() != ferry_.get()) {
        hands_.lift(kWheelFinger);
        for (Key k : {SceneNames::kKeyAhead, SceneNames::kKeyAstern}) hands_.key(k, false);
        if (order_ != Helm::kStop && sinceOrder_ > 0.3f && tapOn(kOrderButtons[Helm::kStop])) sinceOrder_ = 0;
        if (berth_) lastBerth_ = berth_;
        berth_ = {};
        leg_ = Leg::None;
        return driveCar(camera->target->owner(), *marker);
    }
    if (car_) {
        for (Key k : {Key::W, Key::A, Key::S, Key::D}) hands_.key(k, false);
        now_.carCrashes += carCrashShown_;
        car_ = {};
    }
    sail();
}

void Autopilot::wonLevel() {
    hands_.releaseAll();
    if (!reported_) {
        reported_ = true;
        now_.seconds = levelTime_;
        now_.fullSpeedShare = levelTime_ > 0 ? fullTime_ / levelTime_ : 0;
        now_.ferryCrashes = firstNumber(textOf("CrushText"));
        sinceTap_ = 0;
    }
    if (sinceTap_ < 1.0f) return;  // the popup settles its stars first
    if (outcomes_.empty() || outcomes_.back().level != now_.level || outcomes_.back().seconds != now_.seconds) {
        now_.stars = 0;
        for (const char* star : {"StarOn1", "StarOn2", "StarOn3"})
            if (Scene::find(star)) ++now_.stars;
        outcomes_.push_back(now_);
        skipper::Log::info(describe(now_));
    }
    if (now_.level >= lastLevel_) {
        finished_ = true;
        return;
    }
    if (tapOn("BtnNextLevel")) sinceTap_ = -1;
}

void Autopilot::planFor(SceneObject& berth) {
    berth_ = Handle<SceneObject>(&berth);
    // The vessel's half length from its bow mark, whichever model the player sails.
    for (const auto& mark : Scene::findWithTag(SceneNames::kTagFrontMark))
        halfLength_ = std::max(10.0f, glm::length(flat(mark->transform().position() - ferry_->transform().position())));
    bestGap_ = 1e9f;
    sinceProgress_ = 0;
    const glm::vec3 p = flat(ferry_->transform().position());
    const glm::vec3 bow = unit(ferry_->transform().forward());
    if (lastBerth_) {
        // Lying at a quay: out along its axis first, the end that faces the sea leading.
        const glm::vec3 out = unit(lastBerth_->transform().forward());
        const glm::vec3 quay = flat(lastBerth_->transform().position());
        if (glm::dot(p - quay, out) < halfLength_ + kDepartOut) {
            leg_ = Leg::Depart;
            legPoint_ = quay + out * (halfLength_ + kDepartOut + 5.0f);
            bowLeads_ = glm::dot(bow, out) > 0;
            return;
        }
    }
    const glm::vec3 out = unit(berth.transform().forward());
    legPoint_ = flat(berth.transform().position()) + out * (halfLength_ + kApproachOut);
    leg_ = Leg::Transit;
    bowLeads_ = glm::dot(bow, legPoint_ - p) >= 0;
}

void Autopilot::sail() {
    // The berth that is open now (its slot is active while the level needs it).
    Handle<SceneObject> open;
    for (int n = 1; n <= 5 && !open; ++n) open = Scene::find(SceneNames::berth(n));
    if (!open) {
        hands_.lift(kWheelFinger);
        return;
    }
    if (open.get() != berth_.get()) planFor(*open);

    skipper::Transform& ft = ferry_->transform();
    const glm::vec3 p = flat(ft.position());
    const glm::vec3 quay = flat(berth_->transform().position());
    const glm::vec3 out = unit(berth_->transform().forward());
    const glm::vec3 side = rightOf(out);

    if (leg_ == Leg::Depart || leg_ == Leg::Transit) {
        const float left = glm::length(legPoint_ - p);
        if (left < bestGap_ - 2) {
            bestGap_ = left;
            sinceProgress_ = 0;
        }
        if (left < 15.0f) {
            if (leg_ == Leg::Depart) {
                lastBerth_ = {};
                planFor(*berth_);
            } else {
                leg_ = Leg::Approach;
                bowLeads_ = glm::dot(unit(ft.forward()), -out) >= 0;
                bestGap_ = 1e9f;
                sinceProgress_ = 0;
            }
            return;
        }
        for (Key k : {SceneNames::kKeyAhead, SceneNames::kKeyAstern}) hands_.key(k, false);
        steerTo(legPoint_, bowLeads_, leg_ == Leg::Depart ? 3.0f : 1.5f);
    } else if (leg_ == Leg::Approach) {
        const float gap = glm::dot(p - quay, out) - halfLength_;
        const float lateral = glm::dot(p - quay, side);
        const glm::vec3 v = flat(ferry_->getComponent<skipper::RigidBody>()->velocity());
        const float drift = glm::dot(v, side);
        const float closing = glm::dot(v, -out);
        if (gap < bestGap_ - 1) {
            bestGap_ = gap;
            sinceProgress_ = 0;
        }
        // Aim along the axis toward the quay, leaning against the offset and the sideways drift;
        // square to the quay over the last metres so neither end swings into it.
        glm::vec3 aim = -out;
        if (gap > 8) {
            const float lean = std::clamp(0.25f * lateral + 1.2f * drift, -2.0f, 2.0f);
            aim = unit(-out * std::max(closing, 3.0f) - side * lean);
        }
        const float bowHeading = headingOf(bowLeads_ ? aim : -aim);
        const float error = headingChange(bowHeading, ft.eulerAngles().y);

        // The panel says which ramp to lower once the ferry is in the berth's zone.
        const std::string hint = textOf("RampHintText");
        const bool lowerBow = starts(hint, "Lower the BOW"), lowerStern = starts(hint, "Lower the STERN");
        if ((lowerBow || lowerStern) && levelTime_ - rampTapped_ > 1.0f &&
            tapOn(lowerBow ? "BtnRampFront" : "BtnRampBack"))
            rampTapped_ = levelTime_;
        const bool rampMoving = lowerBow || lowerStern || levelTime_ - rampTapped_ < 5.5f;

        float want = std::clamp(std::sqrt(2 * 0.12f * std::max(gap - 2.0f, 0.0f)), 0.6f, 8.0f);
        if (std::fabs(error) > 8) want = 0;
        if (rampMoving && gap < 6) want = 0;

        // Missed: too far off the axis or askew close in, or no progress: back out and run in again.
        const bool askew = gap < 12 && (std::fabs(lateral) > 2.0f || std::fabs(error) > 6);
        if (askew || sinceProgress_ > 40) {
            ++now_.retries;
            skipper::Log::info("Autopilot: approach missed (gap " + std::to_string(gap) + ", offset " +
                               std::to_string(lateral) + "), backing off");
            lastBerth_ = berth_;
            Handle<SceneObject> b = berth_;
            berth_ = {};
            planFor(*b);
            return;
        }
        if (gap > kKeysWithin) {
            for (Key k : {SceneNames::kKeyAhead, SceneNames::kKeyAstern}) hands_.key(k, false);
            helm(bowHeading, bowLeads_ ? want : -want);
        } else {
            // Creeping: the telegraph at stop, short pushes on the arrow keys.
            helm(bowHeading, 0);
            const Key ahead = bowLeads_ ? SceneNames::kKeyAhead : SceneNames::kKeyAstern;
            const Key astern = bowLeads_ ? SceneNames::kKeyAstern : SceneNames::kKeyAhead;
            const bool push = closing<want * 0.8f, back = closing> want * 1.3f + 0.1f;
            hands_.key(ahead, push && !back);
            hands_.key(astern, back);
        }
    }
    sinceProgress_ += skipper::Time::deltaTime();
    if (leg_ != Leg::Approach && sinceProgress_ > 60) {
        // Going nowhere on a leg: start it afresh from where the ferry is.
        ++now_.retries;
        Handle<SceneObject> b = berth_;
        berth_ = {};
        planFor(*b);
    }
}

void Autopilot::steerTo(glm::vec3 point, bool bowLeads, float arriveSpeed) {
    skipper::Transform& ft = ferry_->transform();
    const glm::vec3 p = flat(ft.position());
    const glm::vec3 v = flat(ferry_->getComponent<skipper::RigidBody>()->velocity());
    // The speed is set by what is left to the point; the heading may first go round a hazard.
    const float distance = glm::length(point - p);
    const glm::vec3 dir = unit(clearOfHazards(p, point) - p);
    // Stop at the point, with margin for the engine's lag: about 0.6 m/s^2 of braking.
    const float speed = std::min(kCruise, std::sqrt(2 * 0.6f * std::max(distance - 8.0f, 0.0f)) + arriveSpeed);
    // Aim against the sideways drift, so the track (not just the bow) points at the target.
    const glm::vec3 across = v - dir * glm::dot(v, dir);
    const glm::vec3 aim = unit(dir * std::max(speed, 3.0f) - across);
    const float bowHeading = headingOf(bowLeads ? aim : -aim);
    const float error = headingChange(bowHeading, ft.eulerAngles().y);
    float want = speed * std::pow(std::max(0.0f, std::cos(glm::radians(error))), 4.0f);
    if (std::fabs(error) > 35) want = std::min(want, 1.0f);
    helm(bowHeading, bowLeads ? want : -want);
}

void Autopilot::helm(float wantedBowHeading, float wantedSpeedAlongBow) {
    skipper::Transform& ft = ferry_->transform();
    auto body = ferry_->getComponent<skipper::RigidBody>();
    const float along = glm::dot(flat(body->velocity()), unit(ft.forward()));

    // The wheel: a finger on its upper half, slid sideways by the angle still to turn.
    Handle<SceneObject> wheelObject = Scene::find(SceneNames::kWheelController);
    if (wheelObject) {
        const WheelControl& wheel = *wheelObject->getComponent<WheelControl>();
        const float turnRate = glm::degrees(body->angularVelocity().y);
        const float wanted =
            std::clamp(Helm::wheelFor(headingChange(wantedBowHeading, ft.eulerAngles().y), turnRate), -85.0f, 85.0f);
        const skipper::Rect& r = wheel.ControlRect;
        const float h = float(skipper::Screen::height()), w = float(skipper::Screen::width());
        if (!hands_.touching(kWheelFinger)) {
            // A pixel of slide is a degree of wheel: grip where the slide to either full lock stays
            // on the screen (a small one puts the wheel near its left edge), on the wheel still.
            const float reach = wheel.maxAngle + 1;
            float x = std::clamp(r.x + r.width / 2 - wheel.angle, reach, std::max(reach, w - reach)) + wheel.angle;
            x = std::clamp(x, r.x + 1, r.x + r.width - 1);
            hands_.finger(kWheelFinger, {x, h - (r.y + r.height * 0.2f)});
        } else {
            glm::vec2 at = hands_.fingerAt(kWheelFinger);
            at.x += wanted - wheel.angle;
            if (at.x < 1 || at.x > w - 1)
                hands_.lift(kWheelFinger);  // re-grip next frame
            else
                hands_.finger(kWheelFinger, at);
        }
    }

    // The telegraph: one click at a time, never faster than the lever can be read back.
    const int order = Helm::orderFor(wantedSpeedAlongBow, along, engineLevel_);
    if (order != order_ && sinceOrder_ > 0.3f && tapOn(kOrderButtons[size_t(order)])) sinceOrder_ = 0;
}

void Autopilot::driveCar(SceneObject& car, SceneObject& marker) {
    const glm::vec3 c = flat(car.transform().position());
    const glm::vec3 m = flat(marker.transform().position());
    const glm::vec3 ferryAxis = unit(ferry_->transform().forward());
    if (car_.get() != &car) {
        if (car_) now_.carCrashes += carCrashShown_;
        car_ = Handle<SceneObject>(&car);
        carTowards_ = glm::dot(m - c, ferryAxis) >= 0 ? ferryAxis : -ferryAxis;
        carBest_ = 1e9f;
        carStuck_ = carReverse_ = 0;
        carCrashShown_ = 0;
    }
    if (Scene::find("CrushCarText")) carCrashShown_ = std::max(carCrashShown_, firstNumber(textOf("CrushCarText")));
    const float dt = skipper::Time::deltaTime();
    // Along the ferry's centre line through the lit marker: a point some metres ahead on the line.
    const float along = glm::dot(m - c, carTowards_);
    const float ahead = std::max(along - 6.0f, 0.0f);
    const glm::vec3 target = m - carTowards_ * ahead;
    const float error = headingChange(headingOf(target - c), headingOf(car.transform().forward()));
    const float speed = glm::length(flat(
        car.getComponent<skipper::RigidBody>() ? car.getComponent<skipper::RigidBody>()->velocity() : glm::vec3(0)));
    if (along < carBest_ - 0.3f) {
        carBest_ = along;
        carStuck_ = 0;
    } else {
        carStuck_ += dt;
    }
    if (carStuck_ > 4 && carReverse_ <= 0) {
        carReverse_ = 1.5f;  // stuck on something: back off a little and try again
        carStuck_ = 0;
        carBest_ = 1e9f;
    }
    if (carReverse_ > 0 || along < -0.5f) {
        carReverse_ -= dt;
        hands_.key(Key::W, false);
        hands_.key(Key::A, false);
        hands_.key(Key::D, false);
        hands_.key(Key::S, true);
        return;
    }
    hands_.key(Key::S, false);
    hands_.key(Key::W, speed < 3.5f);
    hands_.key(Key::D, error > 3);
    hands_.key(Key::A, error < -3);
}

}  // namespace autopilot
