#include "autopilot/Helm.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

namespace {
// What the ferry does, measured on the first vessel: full wheel turns it at about 4 degrees a
// second; the water takes about 0.22 of its speed each second; an engine level of 1 would push it
// at 7.4 m/s^2 (so 0.6 cruises at 20 m/s).
constexpr float kFullTurnRate = 4.0f;
constexpr float kTurnDamping = 0.7f;
constexpr float kWaterDrag = 0.223f;
constexpr float kThrustPerLevel = 7.4f;
constexpr float kEngineRate = 0.1f;
}  // namespace

float Helm::wheelFor(float headingError, float turnRate) {
    // A turn rate wanted in proportion to the error, capped a little below what full wheel gives,
    // then the wheel that brings the rate there within a couple of seconds.
    const float wantedRate = std::clamp(0.45f * headingError, -0.9f * kFullTurnRate, 0.9f * kFullTurnRate);
    const float share = (wantedRate * kTurnDamping + 1.5f * (wantedRate - turnRate)) / (kFullTurnRate * kTurnDamping);
    return 90.0f * std::clamp(share, -1.0f, 1.0f);
}

int Helm::orderFor(float wantedSpeed, float speedNow, float engineLevel) {
    // The level that holds the wanted speed, plus a push toward it; then the order that moves the
    // lagging engine to that level in about two seconds.
    const float wantedLevel =
        std::clamp((kWaterDrag * wantedSpeed + 0.6f * (wantedSpeed - speedNow)) / kThrustPerLevel, -0.6f, 0.6f);
    const float ideal = engineLevel + (wantedLevel - engineLevel) / (kEngineRate * 2.0f);
    int best = kStop;
    for (int i = 0; i < int(kOrders.size()); ++i)
        if (std::fabs(kOrders[size_t(i)] - ideal) < std::fabs(kOrders[size_t(best)] - ideal)) best = i;
    return best;
}

float Helm::engineAfter(float engineLevel, float order, float dt) {
    return engineLevel + (order - engineLevel) * std::clamp(kEngineRate * dt, 0.0f, 1.0f);
}

}  // namespace autopilot
