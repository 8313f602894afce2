/*
 * Runs coroutines as routines owned by a behaviour. Routines::start runs the first step at once;
 * stepAll then resumes each unfinished routine once per call unless it waits for another. The list
 * and the RoutineHandles share each state, so a handle can still ask about a routine whose
 * coroutine is destroyed. While a step runs, current names its routine, which is how await_suspend
 * knows who is waiting.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace skipper {

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    Handle<Behaviour> owner;
    std::shared_ptr<RoutineState> waitingFor;
    bool done = false;
    bool running = false;  // inside resume(), maybe with other routines started from it above
    bool stopWhenSuspended = false;
};

namespace {
std::vector<std::shared_ptr<RoutineState>>& all() {
    static std::vector<std::shared_ptr<RoutineState>> v;
    return v;
}
RoutineState* current = nullptr;

// A routine that is in the middle of a step (its own or one it started) ends when it next suspends.
void stopOrFinish(RoutineState& s);

void finish(RoutineState& s) {
    // Set before the destroy, which runs the destructors of the coroutine's locals; a stop() from
    // one of them then finds nothing running.
    s.done = true;
    s.waitingFor.reset();
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

void resume(RoutineState& s) {
    // Steps nest when a routine starts another, so the outer one must become current again
    // afterwards.
    RoutineState* previous = current;
    current = &s;
    s.waitingFor.reset();
    s.running = true;
    s.handle.resume();
    s.running = false;
    current = previous;
    // A stop asked for during the step is carried out here, since a coroutine may be destroyed
    // only while suspended.
    if (s.handle.done() || s.stopWhenSuspended) finish(s);
}

void stopOrFinish(RoutineState& s) {
    if (s.running)
        s.stopWhenSuspended = true;
    else
        finish(s);
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    const Behaviour* owner = state ? state->owner.get() : nullptr;
    try {
        throw;
    } catch (const std::exception& e) {
        Engine::reportFault(owner, "routine", e);
    } catch (...) {
        Engine::reportUnknownFault(owner, "routine");
    }
}

bool RoutineHandle::running() const { return state_ && !state_->done; }

void RoutineHandle::stop() {
    if (running()) stopOrFinish(*state_);
}

void RoutineHandle::await_suspend(std::coroutine_handle<>) const noexcept {
    if (current) current->waitingFor = state_;
}

RoutineHandle Routines::start(Behaviour& owner, Routine routine) {
    if (!owner.owner().activeInHierarchy()) {
        Log::warning("a routine cannot start on " + owner.describe() + ": its object is inactive");
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.release();
    s->handle.promise().state = s.get();
    s->owner = Handle<Behaviour>(&owner);
    // Listed before its first step, so a stopAllOf called from within that step finds it.
    all().push_back(s);
    resume(*s);
    return RoutineHandle(s);
}

void Routines::stepAll() {
    auto& v = all();
    const size_t n = v.size();  // routines started during this pass already ran their first step
    for (size_t i = 0; i < n; ++i) {
        // A copy, because a step may start routines, and the growing vector would move the element
        // a reference points to.
        auto s = v[i];
        if (s->done) continue;
        Behaviour* b = s->owner.get();
        if (!b || !b->owner().activeInHierarchy()) {
            // The routine ends rather than pauses, so activating the object again does not bring
            // it back.
            finish(*s);
            continue;
        }
        // If the awaited routine stands earlier in the list and finishes in this pass, the waiting
        // one goes on in the same pass, otherwise in the next.
        if (s->waitingFor && !s->waitingFor->done) continue;
        resume(*s);
    }
    std::erase_if(v, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void Routines::stopAllOf(const Behaviour& owner) {
    for (auto& s : all()) {
        if (s->done || s->owner.get() != &owner) continue;
        // Finished entries stay in the list until stepAll or stopAll erases them.
        stopOrFinish(*s);
    }
}

void Routines::stopAll() {
    for (auto& s : all())
        if (!s->done) stopOrFinish(*s);
    std::erase_if(all(), [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

size_t Routines::runningCount() {
    return std::count_if(all().begin(), all().end(), [](auto& s) { return !s->done; });
}

}  // namespace skipper
