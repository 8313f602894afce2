#pragma once
// Touches across a suspension of the game (an advert covering the screen), as a phone treats an
// app that another screen covers: when the game resumes, every finger it knew before, or that is
// still down from during the suspension, ends for it as Canceled on that frame. A finger still down
// stays hidden until it is lifted; only touches that begin afterwards reach the game.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace skipper {

class SuspendedTouches final : public Subsystem {
public:
    static SuspendedTouches& instance();

    std::string_view place() const override { return "input"; }

    void suspensionChanged(bool suspended) override;

private:
    friend class Engine;  // Engine::joined makes the one instance
    SuspendedTouches() = default;
    std::vector<Touch> knownBefore_;  // the touches the game had when it was suspended
};

}  // namespace skipper
