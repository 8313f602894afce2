#pragma once
// The files a run writes beside the progress file (the log, a recording, screenshots), kept apart
// from it and from each other: a recording or a screenshot written over the progress file, by any
// path to it, would destroy every bit of progress.
#include <string>
#include <vector>

namespace skipper {

struct RuntimeOptions;

class OutputPaths {
public:
    OutputPaths(const RuntimeOptions& options, const std::string& progressFile);
    // The first clash among the command line's paths, as a message for the player; empty if none.
    std::string clash() const;
    // Throws std::runtime_error when a path written during the run (a script's screenshot) names
    // the progress file (or a file SQLite keeps beside it), the log or the recording.
    void checkWritable(const std::string& path) const;

private:
    struct Named {
        std::string what, path;
    };
    std::string clashWith(const std::string& path, const std::vector<Named>& kept) const;
    std::vector<Named> progress_;  // the progress file and its sidecars
    std::vector<Named> outputs_;   // the command line's output files, in order
};

}  // namespace skipper
