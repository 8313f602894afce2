// The bench's main: everything registered as the game registers it, then the benchmarks.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "support/Startup.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    skipper::test::registerEverything();
    // The display stays open from the first row to the last. Each window row opens and closes its
    // own, and an X server that resets when its last client leaves (Xvfb does unless told not to)
    // refuses a connection asked for during the reset: the next row then found only SDL's
    // offscreen driver. Without a display this picks that driver, and the window rows say so.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    benchmark::RunSpecifiedBenchmarks();
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    benchmark::Shutdown();
    return 0;
}
