#include "engine/scenefile/JsonLines.h"

#include <algorithm>

namespace skipper {

namespace {
struct Scanner {
    static constexpr int kMaxDepth = 512;
    // Lines kept at most; values past it take the line of the nearest kept one above them, so a
    // file of millions of tiny values costs no more than this.
    static constexpr size_t kMaxEntries = 200000;
    std::string_view s;
    size_t i = 0;
    int line = 1;
    std::unordered_map<std::string, int>& out;

    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) {
            if (s[i] == '\n') ++line;
            ++i;
        }
    }
    // A string's contents with the common escapes undone (enough for keys).
    std::string str() {
        std::string v;
        ++i;  // opening quote
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\' && i + 1 < s.size()) {
                char e = s[++i];
                v += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
            } else {
                v += s[i];
            }
            ++i;
        }
        ++i;  // closing quote
        return v;
    }
    void value(const std::string& path, int depth) {
        ws();
        if (depth > kMaxDepth) {
            // Deeper values get their nearest recorded parent's line; stop scanning so the loops
            // above do not wait for a value that is never read.
            i = s.size();
            return;
        }
        if (i >= s.size()) return;
        if (out.size() < kMaxEntries) out.emplace(path, line);
        char c = s[i];
        if (c == '{') {
            ++i;
            for (;;) {
                ws();
                if (i >= s.size() || s[i] == '}') break;
                if (s[i] == ',') {
                    ++i;
                    continue;
                }
                if (s[i] != '"') return;
                std::string key = str();
                ws();
                if (i < s.size() && s[i] == ':') ++i;
                value(path + "/" + JsonLines::pointerKey(key), depth + 1);
            }
            ++i;
        } else if (c == '[') {
            ++i;
            for (size_t n = 0;;) {
                ws();
                if (i >= s.size() || s[i] == ']') break;
                if (s[i] == ',') {
                    ++i;
                    continue;
                }
                value(path + "/" + std::to_string(n++), depth + 1);
            }
            ++i;
        } else if (c == '"') {
            str();
        } else {
            while (i < s.size() && std::string_view(",]} \t\r\n").find(s[i]) == std::string_view::npos) ++i;
        }
    }
};
}  // namespace

JsonLines::JsonLines(std::string_view text) {
    Scanner sc{text, 0, 1, lines_};
    sc.value("", 0);
}

int JsonLines::lineOf(std::string pointer) const {
    for (;;) {
        auto it = lines_.find(pointer);
        if (it != lines_.end()) return it->second;
        if (pointer.empty()) return 0;
        pointer.erase(pointer.rfind('/'));
    }
}

std::string JsonLines::pointerKey(const std::string& key) {
    std::string e;
    for (char c : key) e += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return e;
}

int JsonLines::lineAtOffset(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + long(offset), '\n'));
}

}  // namespace skipper
