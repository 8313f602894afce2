#pragma once
// The engine's log: information, warning, error and exception lines.
// Lines keep their rich-text markup as given; each sink decides how to show it.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skipper {

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    // An exception, written as "<type>: <what>" (plus where it happened, if given).
    static void exception(const std::exception& e, std::string_view where = {});
    static void write(LogLevel level, std::string_view line);

    static int addSink(Sink sink);
    static void removeSink(int id);

    // The terminal and file sinks hold their lines back until flush: the engine flushes at the end
    // of every frame, an error or exception flushes at once, and so do exit, an uncaught exception
    // and a crashing signal.
    static void flush();
    // The terminal sink renders <color=..> and <b> as ANSI when stderr is a terminal, strips them otherwise.
    // It shows lines of `least` and above: a player's terminal is not the game's diagnostics.
    static int addTerminalSink(LogLevel least = LogLevel::Warning);
    // Plain lines, markup stripped, one per line.
    static int addFileSink(const std::string& path);

    static std::string stripMarkup(std::string_view line);
    static std::string toAnsi(std::string_view line);
    static const char* levelName(LogLevel level);
};

}  // namespace skipper
