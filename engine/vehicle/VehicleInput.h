#pragma once
// The driver's pedals and wheel as the on-screen controls set them (the accelerator, brake and
// steering images). CarController adds the keyboard (W, S, A, D) to these values.
// Values hold until set again (the controls set them when pressed and released) or until a scene
// loads. Out-of-range values are clamped; a value that is not a number reads as 0.

namespace skipper {

class VehicleInput {
public:
    static float throttle() { return throttle_; }  // 0..1
    static float brake() { return brake_; }        // 0..1
    static float steering() { return steering_; }  // -1 full left .. 1 full right
    static void setThrottle(float v);
    static void setBrake(float v);
    static void setSteering(float v);
    static void reset();

private:
    static inline float throttle_ = 0, brake_ = 0, steering_ = 0;
};

}  // namespace skipper
