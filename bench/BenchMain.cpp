// The bench's main: everything registered as the game registers it, then the benchmarks.
#include <benchmark/benchmark.h>

#include "support/Startup.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    skipper::test::registerEverything();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
