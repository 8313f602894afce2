/*
 * Gets a file's text into memory and turns text into JSON, reporting the faults it finds as
 * SceneLoadError. read looks at the file's kind and size before it allocates or opens anything.
 * parse scans the nesting in a plain loop first, and only then lets nlohmann parse; that library's
 * exceptions are caught and reworded with the source name and, where it can be found, the line.
 */
#include "engine/scenefile/SceneText.h"

#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/scenefile/JsonLines.h"

namespace skipper {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Arrays and objects nested deeper than the limit are refused before anything recurses over them.
void checkNesting(const std::string& text, const std::string& source) {
    // Only the depth is counted. Whether brackets match in kind, or close more than was opened, is
    // left for the parser to report.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string. Brackets inside strings
            // must not count, and losing track of a string's end would miscount the rest.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 1000th open level passes and the 1001st throws.
            if (++depth > SceneText::kMaxNesting)
                throw SceneLoadError(source + ":" + std::to_string(JsonLines::lineAtOffset(text, i)) +
                                     ": values nested deeper than " + std::to_string(SceneText::kMaxNesting) +
                                     " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}
}  // namespace

nlohmann::json SceneText::parse(const std::string& text, const std::string& source) {
    checkNesting(text, source);
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // nlohmann's message reads "[json.exception.parse_error.101] parse error at line L, column C: ...";
        // what it last read is left out, as the file may not be a scene file at all.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        if (auto p = what.find("; last read"); p != std::string::npos) what.erase(p);
        // The parser counts bytes from 1 and lineAtOffset from 0. A byte of 0 stays 0, as
        // subtracting would wrap around.
        throw SceneLoadError(source + ":" + std::to_string(JsonLines::lineAtOffset(text, e.byte ? e.byte - 1 : 0)) +
                             ": invalid JSON: " + what);
    } catch (const json::exception& e) {
        // A number beyond a double's range: "... number overflow parsing '1e400'".
        std::string what = e.what();
        // 0 means no line was found, and the message then names the source alone.
        int line = 0;
        if (auto q = what.find('\''); q != std::string::npos) {
            // Takes what stands between the first and last quote, 1e400 in the example above, to
            // look it up in the text.
            std::string token = what.substr(q + 1, what.rfind('\'') - q - 1);
            if (auto at = text.find(token); !token.empty() && at != std::string::npos)
                line = JsonLines::lineAtOffset(text, at);
        }
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw SceneLoadError(source + (line ? ":" + std::to_string(line) : "") + ": invalid JSON: " + what);
    }
}

std::string SceneText::read(const fs::path& path, const std::string& what) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) throw SceneLoadError("cannot read " + what + " " + path.string());
    if (!fs::is_regular_file(status)) throw SceneLoadError(what + " " + path.string() + " is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    // Checked before the buffer is made, so the file's size bounds the allocation. Exactly 4 MiB
    // (4194304 bytes) is still accepted.
    if (ec || size > kMaxFileBytes)
        throw SceneLoadError(what + " " + path.string() + " is larger than " + std::to_string(kMaxFileBytes >> 20) +
                             " MiB");
    // Binary mode keeps line ends as they are, so the count of bytes read can be compared with the
    // file size.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneLoadError("cannot read " + what + " " + path.string());
    std::string text(size, '\0');
    // Asks for no more than the size measured above, so bytes added to the file since then are
    // left out.
    in.read(text.data(), std::streamsize(size));
    text.resize(size_t(in.gcount()));  // a file that shrank meanwhile
    return text;
}

}  // namespace skipper
