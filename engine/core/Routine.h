#pragma once
// Routines that resume each frame, written as C++20 coroutines:
//
//   Routine Behaviour::Fade() { while (alpha < 1) { alpha += Time::deltaTime(); co_await NextFrame{}; } }
//   RoutineHandle h = startRoutine(Fade());   // the first step runs inside this call
//
// A step may `co_await NextFrame{}` or `co_await otherHandle` (resumes once that routine ended).
// Routines end with their behaviour's object (destroyed or deactivated).
#include <coroutine>
#include <exception>
#include <memory>

namespace skipper {

class Behaviour;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    std::coroutine_handle<promise_type> release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

// Says whether a started routine still runs; cheap to copy.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    void stop();

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

// co_await NextFrame{}: continue in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

// The engine's side: running, stepping and ending routines.
class Routines {
public:
    static RoutineHandle start(Behaviour& owner, Routine routine);
    // One step of every routine that waits for the next frame or whose awaited routine ended.
    static void stepAll();
    static void stopAllOf(const Behaviour& owner);
    static void stopAll();
    static size_t runningCount();
};

}  // namespace skipper
