#include "engine/vehicle/VehicleInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace skipper {

namespace {
float clamped(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

// A control held while its scene goes away never reports its release: a new scene starts released.
struct ReleaseOnSceneLoad final : Subsystem {
    std::string_view place() const override { return "vehicle"; }
    void sceneLoaded() override { VehicleInput::reset(); }
};
void watchSceneLoads() { Engine::joined<ReleaseOnSceneLoad>(); }
}  // namespace

void VehicleInput::setThrottle(float v) {
    watchSceneLoads();
    throttle_ = clamped(v, 0, 1);
}
void VehicleInput::setBrake(float v) {
    watchSceneLoads();
    brake_ = clamped(v, 0, 1);
}
void VehicleInput::setSteering(float v) {
    watchSceneLoads();
    steering_ = clamped(v, -1, 1);
}
void VehicleInput::reset() { throttle_ = brake_ = steering_ = 0; }

}  // namespace skipper
