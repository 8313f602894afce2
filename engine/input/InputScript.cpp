/*
 * Parses a text script into checked lines and then runs them frame by frame. fromText looks up
 * each line's command in a shared table and runs its check; advance looks the command up again by
 * name and runs it. A command acts through the Context or the scene manager, and asks for a pause
 * by returning a number of frames or by setting waitSeconds. A command added by another layer must
 * therefore be in the table before the script is parsed and stay there until its lines have run.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"

namespace skipper {

namespace {
std::map<std::string, InputScript::Command>& commands();

// The log lines since the last script was read, for `expect log`; the oldest go first past the cap,
// so a behaviour that faults every frame cannot fill the memory.
constexpr size_t kSeenLogCap = 20000;
constexpr size_t kMaxScriptBytes = 1 << 20;
std::deque<std::string>& seenLog() {
    static std::deque<std::string> lines;
    // The static makes the sink register once, on the first call. That call comes from fromText,
    // so lines logged before the first script is parsed are not kept.
    static int sink = Log::addSink([](LogLevel, std::string_view l) {
        lines.emplace_back(l);
        if (lines.size() > kSeenLogCap) lines.pop_front();
    });
    (void)sink;
    return lines;
}

// Serves both check and run: as a check it makes a misspelt key fail while parsing, before the
// script has sent any input.
Key keyArg(const InputScript::Line& l) {
    Key k = keyFromName(l.args.at(0));
    if (k == Key::Unknown) InputScript::fail(l, "unknown key \"" + l.args.at(0) + "\"");
    return k;
}

// Reads words first and first + 1. The touch commands pass 1, as word 0 is the finger id; mouse
// move passes 0.
glm::vec2 point(const InputScript::Line& l, size_t first) {
    return {InputScript::number(l, first), InputScript::number(l, first + 1)};
}

// Each entry gives the least and most arguments, the run function and, for some, a check. A run
// that returns 0 lets the next line act before the same frame. The checks parse the arguments just
// as the runs do, so a bad number in the last line is found before the first line runs.
void addBuiltins(std::map<std::string, InputScript::Command>& c) {
    // With `frames 3` run before frame 10, the next line runs before frame 13, after frames 10, 11
    // and 12.
    c["frames"] = {1, 1, [](auto& l, auto&) { return InputScript::integer(l, 0); },
                   [](auto& l) {
                       if (InputScript::integer(l, 0) < 0) InputScript::fail(l, "frames must not be negative");
                   }};
    c["seconds"] = {1, 1,
                    [](auto& l, auto& ctx) {
                        // The return value counts frames, so a wait in time goes through the
                        // context, where advance picks it up.
                        ctx.waitSeconds = InputScript::number(l, 0);
                        return 0;
                    },
                    [](auto& l) {
                        float s = InputScript::number(l, 0);
                        if (s < 0) InputScript::fail(l, "seconds must not be negative");
                        if (s > 1e6f) InputScript::fail(l, "seconds must be at most 1000000");
                    }};
    c["dt"] = {1, 1,
               [](auto& l, auto& ctx) {
                   // Does not wait: the lines after it, up to the next wait, still belong to the
                   // same frame.
                   ctx.nextDelta = InputScript::number(l, 0);
                   return 0;
               },
               [](auto& l) {
                   const float s = InputScript::number(l, 0);
                   if (!(s > 0 && s <= 1)) InputScript::fail(l, "dt must lie in (0, 1] seconds");
               }};
    c["key down"] = {1, 1,
                     [](auto& l, auto& ctx) {
                         ctx.input.keyDown(keyArg(l));
                         return 0;
                     },
                     [](auto& l) { keyArg(l); }};
    c["key up"] = {1, 1,
                   [](auto& l, auto& ctx) {
                       ctx.input.keyUp(keyArg(l));
                       return 0;
                   },
                   [](auto& l) { keyArg(l); }};
    c["press"] = {1, 1,
                  [](auto& l, auto& ctx) {
                      // Returns at once although the key is down for a frame. To press the same
                      // key twice, a script needs a wait between: `frames 1` is enough, as the
                      // queued release is then applied ahead of the new press.
                      ctx.input.press(keyArg(l));
                      return 0;
                  },
                  [](auto& l) { keyArg(l); }};
    // The values are dropped; the calls are made for the ScriptError they throw on a bad word.
    auto touchCheck = [](auto& l) {
        InputScript::integer(l, 0);
        point(l, 1);
    };
    c["touch down"] = {3, 3,
                       [](auto& l, auto& ctx) {
                           ctx.input.touchDown(InputScript::integer(l, 0), point(l, 1));
                           return 0;
                       },
                       touchCheck};
    c["touch move"] = {3, 3,
                       [](auto& l, auto& ctx) {
                           ctx.input.touchMove(InputScript::integer(l, 0), point(l, 1));
                           return 0;
                       },
                       touchCheck};
    c["touch up"] = {3, 3,
                     [](auto& l, auto& ctx) {
                         ctx.input.touchUp(InputScript::integer(l, 0), point(l, 1));
                         return 0;
                     },
                     touchCheck};
    c["mouse move"] = {2, 2,
                       [](auto& l, auto& ctx) {
                           ctx.input.mouseMove(point(l, 0));
                           return 0;
                       },
                       [](auto& l) { point(l, 0); }};
    c["mouse down"] = {0, 0, [](auto&, auto& ctx) {
                           ctx.input.mouseDown();
                           return 0;
                       }};
    c["mouse up"] = {0, 0, [](auto&, auto& ctx) {
                         ctx.input.mouseUp();
                         return 0;
                     }};
    c["load"] = {1, 1, [](auto& l, auto&) {
                     // Resolved here, so a scene that cannot load fails this line, not a later frame.
                     try {
                         SceneManager::resolve(l.args[0]);
                     } catch (const SceneLoadError& e) {
                         throw ScriptFailure(l.source + ":" + std::to_string(l.number) + ": cannot load scene \"" +
                                             l.args[0] + "\": " + e.what());
                     }
                     SceneManager::load(l.args[0]);
                     return 1;
                 }};
    // Looks once at what was logged since the last parse and does not wait for more. A match
    // removes nothing, so one log line can meet several expectations. The search uses rest, not
    // args, so the spacing inside the text counts.
    c["expect log"] = {1, -1, [](auto& l, auto&) {
                           for (auto& line : seenLog())
                               if (line.find(l.rest) != std::string::npos) return 0;
                           throw ScriptFailure(l.source + ":" + std::to_string(l.number) +
                                               ": expected a log line containing \"" + l.rest + "\"");
                       }};
}

// Built on first use, so addCommand works even during static initialization. The built-ins are in
// before any added command, which can therefore replace one.
std::map<std::string, InputScript::Command>& commands() {
    static std::map<std::string, InputScript::Command> c = [] {
        std::map<std::string, InputScript::Command> m;
        addBuiltins(m);
        return m;
    }();
    return c;
}
}  // namespace

// Moves the old command out before its slot is overwritten. Passing the returned command back to
// addCommand restores it, whereas removeCommand leaves the name unknown even if a built-in had it
// before.
std::optional<InputScript::Command> InputScript::addCommand(const std::string& name, Command command) {
    std::optional<Command> previous;
    if (auto it = commands().find(name); it != commands().end()) previous = std::move(it->second);
    commands()[name] = std::move(command);
    return previous;
}

void InputScript::removeCommand(const std::string& name) { commands().erase(name); }

void InputScript::fail(const Line& line, const std::string& why) {
    throw ScriptError(line.source + ":" + std::to_string(line.number) + ": " + why);
}

// from_chars ignores the locale and stops at the first character it cannot use, so the end is
// compared too: "12px" reads 12 and still fails. It accepts "inf" and "nan", which isfinite turns
// away.
float InputScript::number(const Line& line, size_t i) {
    if (i >= line.args.size()) fail(line, "missing number");
    const std::string& w = line.args[i];
    float v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) fail(line, "\"" + w + "\" is not a number");
    return v;
}

// "1.5" stops at the dot and fails, and a value too large for an int sets ec, so nothing is
// rounded or wrapped.
int InputScript::integer(const Line& line, size_t i) {
    if (i >= line.args.size()) fail(line, "missing whole number");
    const std::string& w = line.args[i];
    int v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size()) fail(line, "\"" + w + "\" is not a whole number");
    return v;
}

InputScript InputScript::fromFile(const std::string& path) {
    // A script is a short text file: a device or a huge file is refused before it is read.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) throw ScriptError("cannot read input script " + path + ": " + ec.message());
    if (status.type() != std::filesystem::file_type::regular)
        throw ScriptError("cannot read input script " + path + ": it is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError("cannot read input script " + path);
    // Room for one byte past the cap: a file of exactly 1048576 bytes passes, while a larger one
    // fills all 1048577 and is refused without reading the rest.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        throw ScriptError("cannot read input script " + path + ": it is larger than " +
                          std::to_string(kMaxScriptBytes / 1024) + " KiB");
    return fromText(text, path);
}

InputScript InputScript::fromText(const std::string& text, const std::string& sourceName) {
    // The log buffer is shared by all scripts, so parsing another one also drops what a running
    // script could still have expected.
    seenLog().clear();
    InputScript script;
    script.source_ = sourceName;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so that messages give the line number an editor
        // shows.
        ++number;
        // fromFile reads in binary, so a CRLF ending leaves its carriage return here.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Without a '#', find gives npos and substr takes the whole line. A '#' inside a word also
        // cuts, so the text of `expect log` cannot contain one.
        size_t hash = raw.find('#');
        std::string body = raw.substr(0, hash);
        std::istringstream ws(body);
        std::vector<std::string> words;
        for (std::string w; ws >> w;) words.push_back(w);
        if (words.empty()) continue;
        Line line;
        line.number = number;
        line.source = sourceName;
        size_t nameWords = 1;
        // Two words are tried first, so "key down" would still be found if a command named "key"
        // were added.
        if (words.size() >= 2 && commands().count(words[0] + " " + words[1]))
            nameWords = 2;
        else if (!commands().count(words[0]))
            fail(line, "unknown command \"" + words[0] + (words.size() > 1 ? " " + words[1] : "") + "\"");
        line.command = nameWords == 2 ? words[0] + " " + words[1] : words[0];
        line.args.assign(words.begin() + nameWords, words.end());
        // The free text after the name, as written (for `expect log`).
        size_t pos = 0;
        // Each search starts after the previous word, so any run of blanks between the words is
        // stepped over.
        for (size_t i = 0; i < nameWords; ++i) pos = body.find(words[i], pos) + words[i].size();
        line.rest = body.substr(pos);
        line.rest.erase(0, line.rest.find_first_not_of(" \t"));
        // On an empty rest the search gives npos, and npos + 1 wraps to 0, so this erases nothing.
        line.rest.erase(line.rest.find_last_not_of(" \t") + 1);
        const Command& c = commands().at(line.command);
        int n = int(line.args.size());
        if (n < c.minArgs || (c.maxArgs >= 0 && n > c.maxArgs))
            fail(line, "\"" + line.command + "\" takes " + std::to_string(c.minArgs) +
                           (c.maxArgs == c.minArgs ? ""
                            : c.maxArgs < 0        ? " or more"
                                                   : " to " + std::to_string(c.maxArgs)) +
                           " argument(s), found " + std::to_string(n));
        if (c.check) c.check(line);
        script.lines_.push_back(std::move(line));
    }
    return script;
}

// First counts the frame that just ran against the waits, then runs lines until one waits or none
// are left.
bool InputScript::advance(Context& ctx) {
    if (wait_ > 0) --wait_;
    if (waitTime_ > 0) {
        waitTime_ -= ctx.frameDelta;
        // A frame's worth of rounding short of the time is the time: 1 s of 1/60 s frames is 60 frames.
        if (waitTime_ < 1e-4 * ctx.frameDelta) waitTime_ = 0;
    }
    while (wait_ == 0 && waitTime_ == 0 && next_ < lines_.size()) {
        // next_ moves on before the line runs, so a line that throws is not run again by a later
        // call.
        const Line& line = lines_[next_++];
        try {
            wait_ = commands().at(line.command).run(line, ctx);
            // The exchange resets waitSeconds; otherwise every later command would repeat this
            // wait.
            waitTime_ = std::max(0.0, std::exchange(ctx.waitSeconds, 0.0));
        } catch (const ScriptFailure&) {
            // Both script exceptions already carry their message and derive from std::exception,
            // so they must be caught ahead of the handler below, which would wrap them again.
            throw;
        } catch (const ScriptError&) {
            throw;
        } catch (const std::exception& e) {
            throw ScriptFailure(line.source + ":" + std::to_string(line.number) + ": " + line.command +
                                " failed: " + e.what());
        }
    }
    // Still true while a wait after the last line runs down, so a closing `frames 5` keeps the run
    // going for five frames.
    return !finished();
}

}  // namespace skipper
