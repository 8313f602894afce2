/*
 * Hands log lines to a table of sinks and builds two ready-made ones, for the terminal and for a
 * file. A line passes through Log::write to each sink in order of id. A sink that holds text back
 * also registers a flusher under its id, and Log::flush runs those. The first such sink also
 * installs the hooks that flush on exit, on std::terminate and on fatal signals.
 */
#include "engine/core/Log.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Handle.h"

namespace skipper {

namespace {
struct Sinks {
    std::map<int, Log::Sink> sinks;
    // What a buffered sink holds back until Log::flush.
    std::map<int, std::function<void()>> flushers;
    // Ids count up and are not reused after a removal, so an old id cannot remove a newer sink.
    int next = 1;
};
// Built on first use, so a line logged during another file's static initialisation already finds
// the table.
Sinks& sinks() {
    static Sinks s;
    return s;
}

// Lines kept for one descriptor and written in one call at the end of a frame: a line a frame
// ("SET FerrysDots") must not cost a system call each.
struct Pending {
    int fd;
    std::string text;
    void flush() {
        size_t done = 0;
        // One write may take only part of the text, so the loop goes on from the bytes already
        // accepted.
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // nowhere to write to: the lines are dropped, the game goes on
            done += size_t(n);
        }
        text.clear();
    }
};
// Bounds what piles up between flushes. It is compared after a line is appended, so the text may
// pass it by that line.
constexpr size_t kPendingLimit = 64 * 1024;

// A crash writes what is still held back before the process goes.
void flushOnSignal(int sig) {
    Log::flush();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
// Each buffering sink calls this; the flag keeps the hooks from being installed a second time.
void flushOnExitAndCrash() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit([] { Log::flush(); });
    // Static, so the lambda can use it without a capture; a capturing lambda would not convert to
    // the function pointer that set_terminate takes.
    static std::terminate_handler previous = std::set_terminate([] {
        Log::flush();
        if (previous) previous();
        // Reached when there was no earlier handler or when it returned; a terminate handler must
        // not return.
        std::abort();
    });
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM}) {
        struct sigaction old {};
        // Only where nobody (a sanitizer, the test runner) handles the signal already.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) ::signal(sig, flushOnSignal);
    }
}

// Splits "<tag=value>" markup; calls onTag for each tag and onText for the text between.
template <class TagF, class TextF>
void scanMarkup(std::string_view line, TagF onTag, TextF onText) {
    size_t i = 0;
    while (i < line.size()) {
        size_t lt = line.find('<', i);
        if (lt == std::string_view::npos) {
            onText(line.substr(i));
            return;
        }
        size_t gt = line.find('>', lt);
        // Without a closing '>' the tag is empty, matches no known one, and the '<' comes out as
        // plain text.
        std::string_view tag = gt == std::string_view::npos ? std::string_view{} : line.substr(lt + 1, gt - lt - 1);
        bool known = tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" || tag == "/size" ||
                     tag.starts_with("color=") || tag.starts_with("size=");
        if (!known) {
            // Only the text up to and including this '<' is passed on, and the search resumes
            // right behind it. In "a < b <b>c" the first candidate is " b <b", which is unknown;
            // the real <b> after it is still found.
            onText(line.substr(i, lt + 1 - i));
            i = lt + 1;
            continue;
        }
        onText(line.substr(i, lt - i));
        onTag(tag);
        i = gt + 1;
    }
}

const char* ansiColor(std::string_view name) {
    static const std::map<std::string_view, const char*> colors = {
        {"red", "31"},  {"green", "32"}, {"yellow", "33"}, {"blue", "34"}, {"magenta", "35"},
        {"cyan", "36"}, {"white", "37"}, {"grey", "90"},   {"gray", "90"}, {"orange", "33"}};
    // An unknown colour name falls back to 39, the terminal's default foreground.
    auto it = colors.find(name);
    return it == colors.end() ? "39" : it->second;
}
}  // namespace

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view line) {
    // A sink must not remove itself from inside this call: the erase would invalidate the iterator
    // the loop stands on.
    for (auto& [id, sink] : sinks().sinks) sink(level, line);
    // Errors go out at once, with what came before them.
    if (level == LogLevel::Error || level == LogLevel::Exception) flush();
}

void Log::flush() {
    for (auto& [id, f] : sinks().flushers) f();
}

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::exception(const std::exception& e, std::string_view where) {
    // typeid on the reference gives the dynamic type, so the line names the derived exception and
    // not std::exception.
    std::string line = std::string(detail::prettyTypeName(typeid(e).name())) + ": " + e.what();
    if (!where.empty()) line += " (" + std::string(where) + ")";
    write(LogLevel::Exception, line);
}

int Log::addSink(Sink sink) {
    int id = sinks().next++;
    sinks().sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    // The flusher runs before it is erased; otherwise lines still held back would be lost with the
    // buffer.
    if (auto f = sinks().flushers.find(id); f != sinks().flushers.end()) {
        f->second();
        sinks().flushers.erase(f);
    }
    sinks().sinks.erase(id);
}

std::string Log::stripMarkup(std::string_view line) {
    std::string out;
    scanMarkup(
        line, [](std::string_view) {}, [&](std::string_view t) { out += t; });
    return out;
}

std::string Log::toAnsi(std::string_view line) {
    std::string out;
    scanMarkup(
        line,
        [&](std::string_view tag) {
            // Italic and size tags match no branch, so they vanish from the output without any
            // effect.
            if (tag == "b")
                out += "\033[1m";
            else if (tag == "/b")
                out += "\033[22m";
            else if (tag.starts_with("color="))
                out += std::string("\033[") + ansiColor(tag.substr(6)) + "m";
            else if (tag == "/color")
                out += "\033[39m";
        },
        [&](std::string_view t) { out += t; });
    // The reset keeps a colour or bold left open in one line from running on into the next.
    return out + "\033[0m";
}

int Log::addTerminalSink(LogLevel least) {
#ifdef __EMSCRIPTEN__
    bool tty = false;  // the browser's console shows no terminal colours
#else
    bool tty = isatty(fileno(stderr));
#endif
    // Owned jointly by the sink and its flusher, so the buffer lives until both have been erased.
    auto pending = std::make_shared<Pending>(Pending{fileno(stderr), {}});
    const int id = addSink([tty, least, pending](LogLevel level, std::string_view line) {
        // Relies on LogLevel being declared from least to most severe.
        if (level < least) return;
        std::string text = tty ? toAnsi(line) : stripMarkup(line);
        const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
        pending->text.append(prefix).append(text).append("\n");
        if (pending->text.size() > kPendingLimit) pending->flush();
    });
    sinks().flushers[id] = [pending] { pending->flush(); };
    flushOnExitAndCrash();
    return id;
}

int Log::addFileSink(const std::string& path) {
    // Opened for appending, so lines already in the file stay.
    auto file = std::make_shared<std::ofstream>(path, std::ios::app);
    if (!*file) throw std::runtime_error("cannot open log file " + path);
    const int id = addSink([file](LogLevel level, std::string_view line) {
        *file << levelName(level) << ": " << stripMarkup(line) << '\n';
    });
    sinks().flushers[id] = [file] { file->flush(); };
    flushOnExitAndCrash();
    return id;
}

}  // namespace skipper
