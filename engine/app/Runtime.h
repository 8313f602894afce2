#pragma once
// The frame loop of the executable: options in, exit status out.
// 0: the run ended as asked; 1: a failure at run time; 2: a usage error or a scene that fails to load.
#include <functional>
#include <string>

#include "engine/app/RuntimeOptions.h"

namespace skipper {

class Runtime {
public:
    // The game's own start-up (its options applied to the store, say): run once the store is open,
    // before the window and the first scene. An exception from it ends the run with status 1.
    using StartUp = std::function<void()>;
    static int run(const RuntimeOptions& options, const std::string& firstScene, const StartUp& startUp = {});
};

}  // namespace skipper
