/*
 * Works out progress from clock readings instead of adding up frame times. Start fixes the end
 * point and registers the timer; after that each frame, and each accepted setter value, runs
 * OnUpdate, which recalculates and completes the timer once progress reaches 1. A natural end
 * raises Done, while Stop raises Stopped.
 */
#include "game/framework/Timer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/TimeManager.h"

namespace Packages::TimeManagement {

std::shared_ptr<Timer> Timer::Create(float duration, bool realtime, bool startAutomatically) {
    auto timer = std::make_shared<Timer>(Key{}, duration, realtime);
    if (startAutomatically) timer->Start();
    return timer;
}

Timer::Timer(Key, float duration, bool realtime) {
    startTime = -1.0f;
    // startTime must already be negative here: SetDuration runs an update, which then returns
    // early and leaves progress at 0. Otherwise a zero duration would reach Complete, whose
    // shared_from_this has no owner during construction.
    SetDuration(duration);
    this->realtime = realtime;
}

float Timer::now() const { return float(realtime ? skipper::Time::unscaledTime() : skipper::Time::time()); }

void Timer::Start() {
    auto self = shared_from_this();  // a Started subscriber may drop the caller's reference
    startTime = now();
    endTime = startTime + duration;
    TimeManager::AddUpdatable(this);
    status = TimerStatus::InProgress;
    Started.Invoke(*this);
}

void Timer::Stop() {
    auto self = shared_from_this();  // unregistering may release the last holder
    TimeManager::RemoveUpdatable(this);
    status = TimerStatus::Stopped;
    Stopped.Invoke(*this);
}

// The end of the span: Done, then stopped and unregistered.
void Timer::Complete() {
    auto self = shared_from_this();
    Done.Invoke(*this);
    status = TimerStatus::Stopped;
    TimeManager::RemoveUpdatable(this);
}

void Timer::OnUpdate() {
    RecalculateTimings();
    if (progress >= 1.0f) Complete();
}

void Timer::RecalculateTimings() {
    if (startTime < 0) return;
    // With start 10, duration 4 and the clock at 11, 3 are left and progress is 0.25.
    float left = endTime - now();
    if (left < 0)
        left = 0;
    else if (left > duration)
        left = duration;
    timeLeft = left;
    // A zero-length span is over as soon as it is looked at (0 / 0 would never reach 1).
    progress = duration == 0 ? 1.0f : 1.0f - timeLeft / duration;
}

void Timer::SetDuration(float value) {
    if (value < 0)
        throw std::invalid_argument("Timer: duration must not be negative (got " + std::to_string(value) + ")");
    duration = value;
    endTime = startTime + value;
    Update();
}

void Timer::SetStartTime(float value) {
    startTime = value;
    // With start 10 and end 15, a new start of 12 gives duration 3.
    duration = endTime - value;
    Update();
}

void Timer::SetEndTime(float value) {
    endTime = value;
    duration = value - startTime;
    Update();
}

}  // namespace Packages::TimeManagement

SKIPPER_TYPE(Packages::TimeManagement::Timer, "Packages::TimeManagement::Timer") {
    type.interfaces<Packages::TimeManagement::IUpdatable>();
}
