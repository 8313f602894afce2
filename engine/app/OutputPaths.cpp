/*
 * Gathers the paths a run will write and compares them through FileIdentity rather than as
 * strings. The constructor fills progress_ and outputs_; clash() then tests the command line's own
 * paths, and checkWritable() a path that turns up during the run.
 */
#include "engine/app/OutputPaths.h"

#include <stdexcept>

#include "engine/app/RuntimeOptions.h"
#include "engine/core/FileIdentity.h"

namespace skipper {

OutputPaths::OutputPaths(const RuntimeOptions& options, const std::string& progressFile) {
    // For p.db the list also gets p.db-wal, p.db-shm, p.db-journal and p.db.lock; without a name
    // it stays empty and nothing clashes with it.
    if (!progressFile.empty())
        for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"})
            progress_.push_back(
                {"the progress file " + progressFile + (*suffix ? " (its " + std::string(suffix) + ")" : ""),
                 progressFile + suffix});
    const Named flags[] = {
        {"--log-file", options.logFile}, {"--record", options.record}, {"--screenshot", options.screenshot}};
    for (const Named& flag : flags)
        if (!flag.path.empty()) outputs_.push_back(flag);
}

std::string OutputPaths::clashWith(const std::string& path, const std::vector<Named>& kept) const {
    for (const Named& k : kept)
        if (FileIdentity::same(path, k.path)) return k.what;
    return {};
}

std::string OutputPaths::clash() const {
    for (size_t i = 0; i < outputs_.size(); ++i) {
        const Named& out = outputs_[i];
        std::string with = clashWith(out.path, progress_);
        std::vector<Named> earlier;
        // Comparing only with earlier outputs tests a pair once and keeps a path from clashing
        // with itself. If the log and the recording share a file, the message is about --record.
        for (size_t j = 0; j < i; ++j) earlier.push_back({"also the " + outputs_[j].what + " path", outputs_[j].path});
        if (with.empty()) with = clashWith(out.path, earlier);
        if (!with.empty()) return out.what + " " + out.path + " is " + with + "; choose another path";
    }
    return {};
}

void OutputPaths::checkWritable(const std::string& path) const {
    std::string with = clashWith(path, progress_);
    if (with.empty()) {
        std::vector<Named> files;
        // The --screenshot path is left out, so a script may write over that picture.
        for (const Named& out : outputs_)
            if (out.what != "--screenshot") files.push_back({"the " + out.what + " file", out.path});
        with = clashWith(path, files);
    }
    if (!with.empty()) throw std::runtime_error(path + " is " + with + "; a screenshot never replaces it");
}

}  // namespace skipper
