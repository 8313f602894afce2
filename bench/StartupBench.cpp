// Start-up in a window: the wall time from starting the game's executable to its first frame on
// screen (it logs "first frame shown" then), against an empty window's start-up measured in turn
// in the same run (a process that opens the same kind of window and shows one frame). The game
// runs as a player starts it, with a progress file that exists already; the sound device is the
// dummy one for both, as machines differ in theirs. Target: the first frame within 300 ms on
// llvmpipe under Xvfb, where the empty window takes about 165 ms: a ratio of 1.8 or less.
// Medians, as other programs on the machine make single start-ups jump.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from spawning the command to the line saying its first frame is shown; negative when
// it never comes (the child is stopped after 30 s).
double secondsToFirstFrame(const std::vector<std::string>& command) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_AUDIODRIVER=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto start = Clock::now();
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double seconds = -1;
    std::string seen;
    char buf[4096];
    while (!failed && seconds < 0) {
        pollfd pfd{out[0], POLLIN, 0};
        const double waited = std::chrono::duration<double>(Clock::now() - start).count();
        if (waited > 30 || poll(&pfd, 1, 1000) < 0) break;
        if (!(pfd.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, size_t(n));
        if (seen.find("first frame shown") != std::string::npos)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (!failed) {
        if (seconds < 0) kill(pid, SIGKILL);
        while (read(out[0], buf, sizeof buf) > 0) {}
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return seconds;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    const std::string prefs = (std::filesystem::temp_directory_path() / "skipper-startup-bench.sqlite3").string();
    const std::vector<std::string> game{SKIPPER_GAME_EXE, "--frames", "1", "--no-vsync", "--prefs", prefs};
    const std::vector<std::string> empty{SKIPPER_EMPTY_WINDOW_EXE};
    // Once untimed: the progress file exists and the files are in the page cache, as for a player.
    if (secondsToFirstFrame(game) < 0 || secondsToFirstFrame(empty) < 0)
        return state.SkipWithError("no first frame (is there a display?)");
    std::vector<double> gameTimes, emptyTimes;
    for (auto _ : state) {
        const double e = secondsToFirstFrame(empty);
        const double g = secondsToFirstFrame(game);
        if (e < 0 || g < 0) return state.SkipWithError("a start-up gave no first frame");
        emptyTimes.push_back(e);
        gameTimes.push_back(g);
        state.SetIterationTime(g);
    }
    const double g = median(gameTimes), e = median(emptyTimes);
    state.counters["game_ms"] = g * 1e3;
    state.counters["empty_window_ms"] = e * 1e3;
    state.counters["ratio"] = e > 0 ? g / e : 0;
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
