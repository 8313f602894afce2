#pragma once
// Runs a command as a process of its own for the benches that time or weigh the whole game.
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    double secondsToLine = -1;  // from the start to the awaited line on stderr; negative if it never came
    long peakKb = 0;            // the child's peak resident memory, as read while it ran
    int status = -1;            // exit status, or -1 when it did not exit by itself
};

// Starts `command` with `env` added to (and replacing the same names in) this process's
// environment. With `awaited` non-empty the child is stopped as soon as that text shows on its
// stderr; otherwise it runs to its end. Either way it is stopped after `limitSeconds`.
ChildRun runChild(const std::vector<std::string>& command, const std::vector<std::string>& env,
                  const std::string& awaited, double limitSeconds = 60);

}  // namespace bench
