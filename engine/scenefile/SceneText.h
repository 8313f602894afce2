#pragma once
// Scene files as text: read within sane bounds, parsed with faults named by file and line.
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace skipper {

class SceneText {
public:
    static constexpr int kMaxNesting = 1000;                   // levels of JSON arrays and objects
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;  // one file

    // A regular file of at most kMaxFileBytes. Throws SceneLoadError naming `what` and the path.
    static std::string read(const std::filesystem::path& path, const std::string& what = "scene file");
    // The JSON of a text; nesting beyond kMaxNesting, bad JSON or a number beyond a double is a
    // SceneLoadError at `source` and its line. The text is never quoted: it may not be a scene at all.
    static nlohmann::json parse(const std::string& text, const std::string& source);
};

}  // namespace skipper
