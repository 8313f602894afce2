#include <stdexcept>

#include "engine/app/Platform.h"

namespace skipper {

// Replaced by the SDL window platform.
std::unique_ptr<Platform> Platform::window(const RuntimeOptions&) {
    throw std::runtime_error("this build has no window support yet");
}

}  // namespace skipper
