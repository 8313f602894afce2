#include "engine/vehicle/VehicleInput.h"

#include <algorithm>
#include <cmath>

namespace skipper {

namespace {
float clamped(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
}  // namespace

void VehicleInput::setThrottle(float v) { throttle_ = clamped(v, 0, 1); }
void VehicleInput::setBrake(float v) { brake_ = clamped(v, 0, 1); }
void VehicleInput::setSteering(float v) { steering_ = clamped(v, -1, 1); }
void VehicleInput::reset() { throttle_ = brake_ = steering_ = 0; }

}  // namespace skipper
