// The frame: input, time, starts, fixed physics steps, pointer events, the behaviours' hooks,
// rendering and the GUI pass, then the destructions and a scene load asked for during it.
#include <algorithm>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace skipper {

using engine_state::forEachSubsystem;
using engine_state::S;
using engine_state::State;

namespace {
// Asked anew just before each hook, because an earlier hook in the same pass may have disabled
// this behaviour or marked it or its object for destruction.
bool runnable(const Behaviour* b) {
    return b->enabled() && b->started() && !b->destroyPending() && b->owner().activeInHierarchy() &&
           !b->owner().destroyPending();
}

template <void (Behaviour::*Hook)()>
void runList(std::vector<Behaviour*>& list, const char* hookName) {
    // The index and the fresh size() keep the walk valid if a hook makes the list grow; an
    // iterator could dangle after a reallocation.
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!runnable(b)) continue;
        try {
            (b->*Hook)();
        } catch (const std::exception& e) {
            Engine::reportFault(b, hookName, e);
        } catch (...) {
            Engine::reportUnknownFault(b, hookName);
        }
    }
}
}  // namespace

void Engine::frame(float unscaledDelta) {
    State& s = S();
    forEachSubsystem([&](Subsystem& sub) { sub.inputFrame(); });

    // A long stall counts as at most kMaxDelta and a negative delta as 0, which bounds the backlog
    // one frame can add to the fixed steps below.
    float unscaled = std::clamp(unscaledDelta, 0.0f, Time::kMaxDelta);
    forEachSubsystem([&](Subsystem& sub) { sub.serviceFrame(unscaled); });
    if (gameSuspended() != s.suspended) {
        s.suspended = !s.suspended;
        forEachSubsystem([&](Subsystem& sub) { sub.suspensionChanged(s.suspended); });
    }
    if (s.suspended) {
        // Only what covers the screen is drawn and answers input; the game resumes where it was.
        forEachSubsystem([&](Subsystem& sub) { sub.render(); });
        forEachSubsystem([&](Subsystem& sub) { sub.guiBegin(); });
        forEachSubsystem([&](Subsystem& sub) { sub.guiEnd(); });
        forEachSubsystem([&](Subsystem& sub) { sub.present(); });
        // Leaving before the clock moves keeps time, the accumulator and the routines as they
        // were; pending starts, destructions and a scene load wait too.
        return;
    }
    Time::unscaledDelta_ = unscaled;
    Time::delta_ = unscaled * Time::timeScale_;
    if (!s.smoothedOnce) {
        Time::smoothDelta_ = Time::delta_;
        s.smoothedOnce = true;
    } else {
        // Moves a fifth of the way to the new delta: from 0.010 with a delta of 0.020 it becomes
        // 0.012.
        Time::smoothDelta_ += (Time::delta_ - Time::smoothDelta_) * 0.2f;
    }
    Time::time_ += Time::delta_;
    Time::unscaledTime_ += unscaled;
    ++Time::frames_;

    runPendingStarts();

    s.accumulator += Time::delta_;
    const double step = Time::fixedDelta_;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next frame.
    // The 1e-7 lets a sum that rounding left just short of a step count as a whole one.
    while (s.accumulator + 1e-7 >= step) {
        s.accumulator -= step;
        Time::inPhysicsStep_ = true;
        runList<&Behaviour::onPhysicsStep>(s.physicsList, "onPhysicsStep");
        forEachSubsystem([&](Subsystem& sub) { sub.physicsStep(float(step)); });
        Time::inPhysicsStep_ = false;
        // A hook or subsystem may have set the time scale to 0 during the step; dropping the
        // backlog stops physics at once.
        if (Time::timeScale_ == 0) {
            s.accumulator = 0;
            break;
        }
    }

    forEachSubsystem([&](Subsystem& sub) { sub.pointerEvents(); });

    runList<&Behaviour::onFrame>(s.frameList, "onFrame");
    // Routines run between the two passes, so onLateFrame sees what both onFrame and the routines
    // did.
    Routines::stepAll();
    runList<&Behaviour::onLateFrame>(s.lateList, "onLateFrame");

    forEachSubsystem([&](Subsystem& sub) { sub.render(); });
    forEachSubsystem([&](Subsystem& sub) { sub.guiBegin(); });
    runList<&Behaviour::onGui>(s.guiList, "onGui");
    forEachSubsystem([&](Subsystem& sub) { sub.guiEnd(); });
    forEachSubsystem([&](Subsystem& sub) { sub.present(); });

    flushDestroyed();
    if (!SceneManager::pendingLoad().empty()) {
        std::string name = SceneManager::pendingLoad();
        try {
            SceneManager::loadNow(name);
        } catch (const SceneLoadError&) {
            // Already logged; the current scene goes on.
        }
    }
    Log::flush();
}

}  // namespace skipper
