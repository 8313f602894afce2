#pragma once
// Where work that need not hold up the caller goes (std::async's policy): another thread when one
// can be had, else the caller itself when the result is first asked for. The browser build has
// one thread (no shared memory between workers), so there it is always the caller.
#include <future>

namespace skipper {

inline constexpr std::launch kOffThread =
#ifdef __EMSCRIPTEN__
    std::launch::deferred;
#else
    std::launch::async | std::launch::deferred;
#endif

}  // namespace skipper
