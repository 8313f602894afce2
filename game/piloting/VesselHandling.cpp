#include "game/piloting/VesselHandling.h"

#include <algorithm>

#include "engine/prefs/PreferenceStore.h"
#include "game/vocabulary/ProgressKeys.h"

namespace {
// One step of each kind; small enough that four steps still feel like the same ferry.
constexpr float kThrustStep = 0.05f;    // +5 % thrust
constexpr float kResponseStep = 0.10f;  // +10 % engine response (full power sooner)
constexpr float kTurningStep = 0.06f;   // +6 % turning
constexpr float kCooldownStep = 0.2f;   // +0.2 s between counted crashes
constexpr float kRampStep = 0.3f;       // a ramp 0.3 s quicker
constexpr float kLandingStep = 0.15f;   // +0.15 m/s of gentle landing

struct Class {
    const char* name;
    const char* summary;
    float thrust, response, turning, cooldown, rampSeconds, landing;
};
// The larger vessels carry more power and better gear, and turn by their own inertia slower
// (the torque is the same: a longer hull answers it less).
constexpr Class kClasses[VesselHandling::kVessels] = {
    {"Coaster", "30 m, one deck: quick to turn", 1.00f, 1.00f, 1.00f, 2.00f, 4.5f, 1.5f},
    {"Islander", "34 m, two decks: more power, stouter hull", 1.05f, 1.10f, 1.05f, 2.25f, 4.2f, 1.75f},
    {"Flagship", "38 m, two funnels: the most power, the best gear", 1.10f, 1.20f, 1.10f, 2.50f, 3.9f, 2.0f},
};
}  // namespace

VesselHandling VesselHandling::of(int vessel, const std::array<int, kKinds>& levels) {
    const Class& c = kClasses[std::clamp(vessel, 0, kVessels - 1)];
    auto step = [&](Kind k) { return float(std::clamp(levels[size_t(k)], 0, kTopLevel)); };
    VesselHandling h;
    h.thrust = c.thrust + kThrustStep * step(Engine);
    h.engineResponse = c.response + kResponseStep * step(Engine);
    h.turning = c.turning + kTurningStep * step(Rudder);
    h.crashCooldown = c.cooldown + kCooldownStep * step(Hull);
    h.rampSeconds = c.rampSeconds - kRampStep * step(Ramps);
    h.gentleLanding = c.landing + kLandingStep * step(Fenders);
    return h;
}

VesselHandling VesselHandling::stored(int vessel) {
    std::array<int, kKinds> levels{};
    for (int k = 0; k < kKinds; ++k)
        levels[size_t(k)] = skipper::PreferenceStore::getInt(ProgressKeys::upgrade(vessel, k));
    return of(vessel, levels);
}

std::string VesselHandling::stepEffect(int kind) {
    switch (kind) {
        case Engine: return "+5 % thrust";
        case Rudder: return "+6 % turning";
        case Hull: return "+0.2 s between crashes";
        case Ramps: return "ramps 0.3 s quicker";
        case Fenders: return "+0.15 m/s landing";
        default: return "";
    }
}

std::string VesselHandling::vesselName(int vessel) { return kClasses[std::clamp(vessel, 0, kVessels - 1)].name; }

std::string VesselHandling::vesselSummary(int vessel) { return kClasses[std::clamp(vessel, 0, kVessels - 1)].summary; }
