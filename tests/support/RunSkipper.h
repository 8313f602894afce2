#pragma once
// Runs the real `skipper` executable, as a player or CI would, and a scratch folder for its files.
#include <filesystem>
#include <string>

namespace skipper::test {

struct SkipperRun {
    int status = -1;     // exit status; -1 if it did not exit normally
    std::string output;  // stdout and stderr together
};

// `args` is appended to the binary's path as written (quote paths with spaces yourself).
SkipperRun runSkipper(const std::string& args);
// Any command line, through the shell, output captured the same way.
SkipperRun runCommand(const std::string& command);

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file in the folder (making the folders on its way) and returns its path.
    std::string write(const std::string& name, const std::string& text) const;
    std::string prefs() const { return (path_ / "prefs.sqlite3").string(); }

private:
    std::filesystem::path path_;
};

}  // namespace skipper::test
