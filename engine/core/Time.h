/*
 * Keeps one set of clock values for the whole process, which Engine writes as a friend and other
 * code reads through static getters. The time scale is the one value that can be set from outside.
 */
#pragma once
// Frame time as behaviours read it. Inside a physics step deltaTime() is the fixed step.

namespace skipper {

class Time {
public:
    static float deltaTime() { return inPhysicsStep_ ? fixedDelta_ : delta_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float smoothDeltaTime() { return smoothDelta_; }
    static float fixedDeltaTime() { return fixedDelta_; }
    static float timeScale() { return timeScale_; }
    // Negative scales are stored as 0, so -1 has the same effect as 0.
    static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static unsigned long frameCount() { return frames_; }
    static bool inPhysicsStep() { return inPhysicsStep_; }

    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxDelta = 0.1f;

private:
    friend class Engine;
    static inline float delta_ = 0, unscaledDelta_ = 0, smoothDelta_ = 0;
    // The fixed step starts at kFixedStep, so it is usable before Engine writes anything, unlike
    // the frame deltas, which start at 0.
    static inline float fixedDelta_ = kFixedStep, timeScale_ = 1;
    static inline double time_ = 0, unscaledTime_ = 0;
    static inline unsigned long frames_ = 0;
    static inline bool inPhysicsStep_ = false;
};

}  // namespace skipper
