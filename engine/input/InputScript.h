#pragma once
// Input scripts drive the game as a player would: one command a line, `#` starts a comment.
//   frames N | seconds S (of the frames' own time) | key down|up NAME | press NAME | touch down|move|up ID X Y
//   mouse move X Y | mouse down|up | load SCENE | expect log TEXT | dt S
// Layers above add their own commands with addCommand: the UI (click, call, drag, expect active),
// the app (expect pref, screenshot).
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Printable.h"

namespace skipper {

class ScriptedInput;

// A line that cannot be run: names the file and line. The script's own bytes in the message come
// out with control characters escaped, so they cannot drive the terminal it is printed on.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message) : std::runtime_error(printable(message)) {}
};

// An expectation not met; the run stops with exit status 1. Escaped as a ScriptError is.
class ScriptFailure : public std::runtime_error {
public:
    explicit ScriptFailure(const std::string& message) : std::runtime_error(printable(message)) {}
};

class InputScript {
public:
    struct Line {
        int number = 0;
        std::string source;
        std::string command;            // "key down"
        std::vector<std::string> args;  // the words after the command's name
        std::string rest;               // the text after the command's name, as written
    };
    struct Context {
        ScriptedInput& input;
        float frameDelta;                  // the delta of the frame that ran last: `seconds S` counts these
        std::optional<float> nextDelta{};  // `dt S`: the unscaled delta of the frame about to run
        double waitSeconds = 0;            // set by a command: wait this much frame time before the next
    };
    // Runs one command; returns how many frames to wait before the next (0: go on at once).
    using Run = std::function<int(const Line&, Context&)>;
    struct Command {
        int minArgs = 0, maxArgs = 0;  // words after the command's name; maxArgs -1: any
        Run run;
        std::function<void(const Line&)> check = nullptr;  // optional: throws ScriptError for bad arguments
    };

    // name is one or two words: "press", "key down", "expect log". Returns the command it replaces.
    static std::optional<Command> addCommand(const std::string& name, Command command);
    static void removeCommand(const std::string& name);

    // Helpers for commands: the number in word i of the line, or a ScriptError naming the line.
    static float number(const Line& line, size_t i);
    static int integer(const Line& line, size_t i);
    [[noreturn]] static void fail(const Line& line, const std::string& why);

    // Parses and checks every line up front: unknown commands and bad numbers fail here.
    static InputScript fromFile(const std::string& path);
    static InputScript fromText(const std::string& text, const std::string& sourceName = "script");

    // Runs commands until one waits; call once before every frame. False once the script ended.
    bool advance(Context& ctx);
    bool finished() const { return next_ >= lines_.size() && wait_ == 0 && waitTime_ == 0; }
    const std::string& source() const { return source_; }

private:
    std::string source_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    int wait_ = 0;
    double waitTime_ = 0;  // frame time still to wait
};

}  // namespace skipper
