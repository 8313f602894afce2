/*
 * Spawns a command with its stderr on a pipe and its stdout discarded, then loops: sample the peak
 * memory, check the time limit, wait briefly for output, search it for the awaited text. After the
 * loop the child is killed if the text or the limit ended the wait, its pipe is drained and its
 * exit collected. If the pipe or the spawn fails, the result keeps its defaults.
 */
#include "bench/ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

extern char** environ;

namespace bench {

ChildRun runChild(const std::vector<std::string>& command, const std::vector<std::string>& env,
                  const std::string& awaited, double limitSeconds) {
    using Clock = std::chrono::steady_clock;
    ChildRun run;
    int out[2];
    // Close-on-exec keeps both pipe ends out of the command; the copy that adddup2 puts on stderr
    // stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> vars = env;
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        bool replaced = false;
        // The compared prefix keeps its '=', so A=1 replaces A=2 but leaves AB=3 alone.
        for (const std::string& mine : env)
            replaced = replaced || var.rfind(mine.substr(0, mine.find('=') + 1), 0) == 0;
        if (!replaced) vars.push_back(var);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // These pointers reach into the strings of vars, so vars must not change between here and the
    // spawn.
    for (std::string& e : vars) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto start = Clock::now();
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, read would never report the end of the child's
    // output.
    close(out[1]);
    std::string seen;
    char buf[4096];
    bool stop = false;
    // The child's own high-water mark, read while it runs: the system's count at its end would
    // include this process's memory, which a spawned child shares until it starts the command.
    auto readPeak = [&] {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        long kb = 0;
        while (status >> key)
            if (key == "VmHWM:" && status >> kb) run.peakKb = std::max(run.peakKb, kb);
    };
    while (!failed) {
        readPeak();
        pollfd pfd{out[0], POLLIN, 0};
        const double waited = std::chrono::duration<double>(Clock::now() - start).count();
        if (waited > limitSeconds) {
            stop = true;
            break;
        }
        // The 20 ms timeout brings the loop round to the memory sample and the limit even when the
        // child is silent.
        if (poll(&pfd, 1, 20) < 0) break;
        if (!(pfd.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;  // the child closed its stderr: it ended
        seen.append(buf, size_t(n));
        // Searches all the text so far, since the awaited text may arrive split over two reads.
        if (!awaited.empty() && seen.find(awaited) != std::string::npos) {
            run.secondsToLine = std::chrono::duration<double>(Clock::now() - start).count();
            stop = true;
            break;
        }
    }
    if (!failed) {
        if (stop) kill(pid, SIGKILL);
        while (read(out[0], buf, sizeof buf) > 0) {}
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed above or ended by a signal keeps -1.
        if (!stop && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    close(out[0]);
    return run;
}

}  // namespace bench
