// Start-up in a window: the wall time from starting the game's executable to its first frame on
// screen (it logs "first frame shown" then), against an empty window's start-up measured in turn
// in the same run (a process that opens the same kind of window and shows one frame). The game
// runs as a player starts it, with a progress file that exists already; the sound device is the
// dummy one for both, as machines differ in theirs. The probe links our libraries as the game
// does (statically), so the ratio is what the game adds to a window: 1.8 or less on llvmpipe
// under Xvfb. Beside it, the game started with no sound device to be found (SDL looks for one and
// gives up) against the same with the dummy device, in turns: the device opens once the first
// frame is shown, so the first frame comes as soon. Target: within 200 ms, `missing_vs_dummy`
// near 1.
// Medians, as other programs on the machine make single start-ups jump.
//
// Memory: the peak resident memory of the whole game process playing level 1 for five seconds
// on high in a window of 1280 x 720 and of 2400 x 1080, and headless. Target: 150 MB in a
// window, 30 MB headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/ChildRun.h"

namespace {

const std::string kDummySound = "SDL_AUDIODRIVER=dummy";
// No device to be found: SDL's own search over the usual drivers, on a machine with no sound server.
const std::string kNoSound = "SDL_AUDIODRIVER=pulseaudio,alsa";

// A progress file of this run's own: two benches on one machine at once would otherwise wait on
// each other's lock, and a game that cannot write its progress ends with status 1. Removed, with
// what SQLite keeps beside it, when the run ends.
void removeProgressFile(const std::string& path) {
    for (const char* suffix : {"", ".lock", "-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(path + suffix, ignored);
    }
}

std::string prefsFile(const char* name) {
    static std::vector<std::filesystem::path> made;
    static const struct Tidy {
        ~Tidy() {
            for (const auto& p : made) removeProgressFile(p.string());
        }
    } tidy;
    made.push_back(std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name));
    return made.back().string();
}

double secondsToFirstFrame(const std::vector<std::string>& command, const std::string& sound = kDummySound) {
    return bench::runChild(command, {sound}, "first frame shown", 30).secondsToLine;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Start-ups of two kinds in turns, each once untimed first (the progress file exists and the
// files are in the page cache, as for a player); the iteration's time is the first kind's.
// Medians of each kind, in seconds; false when a start-up gave no first frame.
using StartUp = std::function<double()>;
bool startUpsInTurn(benchmark::State& state, const StartUp& timed, const StartUp& other, double& timedMedian,
                    double& otherMedian) {
    if (timed() < 0 || other() < 0) {
        state.SkipWithError("no first frame (is there a display?)");
        return false;
    }
    std::vector<double> timedTimes, otherTimes;
    for (auto _ : state) {
        const double o = other(), t = timed();
        if (o < 0 || t < 0) {
            state.SkipWithError("a start-up gave no first frame");
            return false;
        }
        otherTimes.push_back(o);
        timedTimes.push_back(t);
        state.SetIterationTime(t);
    }
    timedMedian = median(timedTimes);
    otherMedian = median(otherTimes);
    return true;
}

// --verbose: "first frame shown" is an information line, which the terminal shows only then.
const std::vector<std::string> kGameToFirstFrame{SKIPPER_GAME_EXE,
                                                 "--frames",
                                                 "1",
                                                 "--no-vsync",
                                                 "--verbose",
                                                 "--prefs",
                                                 prefsFile("skipper-startup-bench.sqlite3")};

void BM_StartUpToFirstFrame(benchmark::State& state) {
    double g = 0, e = 0;
    if (!startUpsInTurn(
            state, [] { return secondsToFirstFrame(kGameToFirstFrame); },
            [] { return secondsToFirstFrame({SKIPPER_EMPTY_WINDOW_EXE}); }, g, e))
        return;
    state.counters["game_ms"] = g * 1e3;
    state.counters["empty_window_ms"] = e * 1e3;
    state.counters["ratio"] = e > 0 ? g / e : 0;
    state.SetLabel("the game's first frame against an empty window's, dummy sound");
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_StartUpWithoutSoundDevice(benchmark::State& state) {
    double m = 0, d = 0;
    if (!startUpsInTurn(
            state, [] { return secondsToFirstFrame(kGameToFirstFrame, kNoSound); },
            [] { return secondsToFirstFrame(kGameToFirstFrame); }, m, d))
        return;
    state.counters["missing_ms"] = m * 1e3;
    state.counters["dummy_ms"] = d * 1e3;
    state.counters["missing_vs_dummy"] = d > 0 ? m / d : 0;
    state.SetLabel("the game's first frame with no sound device to be found against the dummy device");
}
BENCHMARK(BM_StartUpWithoutSoundDevice)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// Five seconds of level 1 on high, twice from a progress file of the row's own: the first run
// measures the frame time (at full scale, or 70 % in a window without a depth buffer of its own)
// and stores the render scale it chooses
// (`first_run_peak_MB`), the second plays at that scale, as every later run does (`peak_MB`, the
// row's figure). In a window a third starts at full scale, as a player who chose 100 % does
// (`full_scale_peak_MB`). The peak is the whole process's, as the system counts it.
void BM_PeakMemory(benchmark::State& state, const char* how, const char* label) {
    std::string name = std::string("skipper-memory-bench") + how + ".sqlite3";
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.'; }, '-');
    const std::string prefs = prefsFile(name.c_str());
    std::vector<std::string> command{SKIPPER_GAME_EXE, "--scene",  "Game", "--level",    "1",       "--graphics",
                                     "high",           "--frames", "300",  "--no-vsync", "--prefs", prefs};
    command.push_back(how);
    const bool window = std::string(how) != "--headless";
    std::vector<std::string> fullScale = command;
    fullScale.insert(fullScale.end(), {"--render-scale", "100"});
    long first = 0, peak = 0, full = 0;
    for (auto _ : state) {
        removeProgressFile(prefs);
        for (long* into : {&first, &peak, &full}) {
            if (into == &full && !window) break;
            const bench::ChildRun run = bench::runChild(into == &full ? fullScale : command, {kDummySound}, "", 120);
            if (run.status != 0) return state.SkipWithError("the level did not run to its end");
            *into = std::max(*into, run.peakKb);
        }
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["first_run_peak_MB"] = double(first) / 1024.0;
    if (window) state.counters["full_scale_peak_MB"] = double(full) / 1024.0;
    state.SetLabel(std::string(label) + (std::string(how) == "--headless" ? "" : ", at the scale its first run chose"));
}
BENCHMARK_CAPTURE(BM_PeakMemory, window_1280x720, "--window=1280x720", "level 1 on high, 1280 x 720 window")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, window_2400x1080, "--window=2400x1080", "level 1 on high, 2400 x 1080 window")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, headless, "--headless", "level 1 headless")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
