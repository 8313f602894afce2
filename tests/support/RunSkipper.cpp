/*
 * Runs command lines through the shell, collecting their output until the pipe closes and then
 * their exit status, and manages temporary folders that vanish with their object.
 */
#include "support/RunSkipper.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace skipper::test {

SkipperRun runSkipper(const std::string& args) { return runCommand(std::string(SKIPPER_BINARY) + " " + args); }

SkipperRun runCommand(const std::string& command) {
    std::string cmd = command + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("cannot start " + cmd);
    SkipperRun run;
    std::array<char, 512> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) run.output.append(buf.data(), n);
    int st = pclose(p);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return run;
}

ScratchDir::ScratchDir() {
    // mkdtemp replaces the X's in place with a unique ending, so this must be a writable array,
    // not a pointer to a literal.
    char tmpl[] = "/tmp/skipper-run-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a scratch folder");
    path_ = tmpl;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
}

std::string ScratchDir::write(const std::string& name, const std::string& text) const {
    auto p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
}

}  // namespace skipper::test
