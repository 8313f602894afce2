#pragma once
// Measures one span of time on the engine's scaled or unscaled clock and tells its subscribers
// when it starts and ends. While it runs it is registered with the time manager, which keeps it
// alive: an unreferenced running timer runs to its end.
#include <cstdint>
#include <memory>

#include "game/framework/Delegate.h"
#include "game/framework/Event.h"
#include "game/framework/IUpdatable.h"

namespace Packages::TimeManagement {

class Timer final : public IUpdatable {
    struct Key {
        explicit Key() = default;
    };

public:
    enum class TimerStatus : int32_t { None = 0, InProgress = 1, Stopped = 2 };
    using Callback = Delegate<void(Timer&)>;

    // Timers are always shared, so that the time manager can hold a running one. A negative
    // duration fails with std::invalid_argument and makes no timer.
    static std::shared_ptr<Timer> Create(float duration, bool realtime, bool startAutomatically);
    Timer(Key, float duration, bool realtime);

    // Starts or restarts the span from now and raises Started.
    void Start();
    // Ends the timer at once and raises Stopped, whatever its state.
    void Stop();

    TimerStatus Status() const { return status; }
    float StartTime() const { return startTime; }
    float Duration() const { return duration; }
    float EndTime() const { return endTime; }
    // Keeps the end, changes the duration (sign not checked); ends a timer whose end has passed.
    void SetStartTime(float value);
    // Keeps the start, changes the end; negative values are refused and change nothing.
    void SetDuration(float value);
    // Keeps the start, changes the duration (sign not checked); ends a timer whose end has passed.
    void SetEndTime(float value);
    // As last recalculated (once per frame while running, and by every setter).
    float Progress() const { return progress; }
    float TimeLeft() const { return timeLeft; }

private:
    TimerStatus status = TimerStatus::None;

public:
    Event<Callback, Timer> Started;
    Event<Callback, Timer> Done;
    Event<Callback, Timer> Stopped;

private:
    void OnUpdate() override;
    void Update() { OnUpdate(); }
    void RecalculateTimings();
    void Complete();
    float now() const;

    float startTime = -1.0f;  // -1 until the first start: never started
    float duration = 0;
    float endTime = 0;
    float progress = 0;
    float timeLeft = 0;
    bool realtime = false;
};

}  // namespace Packages::TimeManagement
