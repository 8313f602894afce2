#pragma once
// The frame loop of the executable: options in, exit status out.
// 0: the run ended as asked; 1: a failure at run time; 2: a usage error or a scene that fails to load.
#include <functional>
#include <string>

#include "engine/app/RuntimeOptions.h"

namespace skipper {

class ScriptedInput;

class Runtime {
public:
    // The game's own start-up (its options applied to the store, say): run once the store is open,
    // before the window and the first scene. An exception from it ends the run with status 1.
    using StartUp = std::function<void()>;
    // Called before every frame with the input layer the window's events enter (a player of the
    // game's own, say); returning false ends the run as asked.
    using BeforeFrame = std::function<bool(ScriptedInput&)>;
    static int run(const RuntimeOptions& options, const std::string& firstScene, const StartUp& startUp = {},
                   const BeforeFrame& beforeFrame = {});
};

}  // namespace skipper
