#pragma once
// The frame loop of the executable: options in, exit status out.
// 0: the run ended as asked; 1: a failure at run time; 2: a usage error or a scene that fails to load.
#include <string>

#include "engine/app/RuntimeOptions.h"

namespace skipper {

class Runtime {
public:
    static int run(const RuntimeOptions& options, const std::string& firstScene);
};

}  // namespace skipper
