/*
 * Finds the shipped privacy page on disk and hands its file address to the engine to open.
 * folders() turns each scene search path into its parent folder, locate() takes the first of those
 * that holds the page, and open() encodes that path or logs the folders tried.
 */
#include "game/levelflow/PrivacyPolicy.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scenefile/SceneFile.h"

namespace fs = std::filesystem;

namespace {
// The game ships its pages beside its scenes, so wherever the scenes are found the page is too.
std::vector<fs::path> folders() {
    std::vector<fs::path> dirs;
    for (const fs::path& scenes : skipper::SceneFile::searchPath()) {
        std::error_code ec;
        fs::path folder = fs::absolute(scenes, ec).lexically_normal();
        if (ec) continue;
        // For "game/scenes/" the filename is empty and parent_path gives "game/scenes"; without
        // this step the parent taken below would be the scenes folder itself, not "game".
        if (folder.filename().empty()) folder = folder.parent_path();  // written with a trailing '/'
        dirs.push_back(folder.parent_path());
    }
    return dirs;
}

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}
}  // namespace

std::optional<fs::path> PrivacyPolicy::locate() {
    for (const fs::path& dir : folders()) {
        std::error_code ec;
        fs::path page = fs::absolute(dir / kFile, ec);
        if (!ec && fs::is_regular_file(page, ec)) return page.lexically_normal();
    }
    return std::nullopt;
}

std::string PrivacyPolicy::fileAddress(const fs::path& absolutePath) {
    std::string out = "file://";
    // The bytes are read as unsigned so that one above 127 prints as two hex digits, which with
    // the '%' and the terminator just fill hex.
    for (unsigned char c : absolutePath.generic_string()) {
        if (unreserved(c)) {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

void PrivacyPolicy::open() {
    auto page = locate();
    if (!page) {
        std::string where;
        for (auto& d : folders()) where += (where.empty() ? "" : ", ") + d.string();
        skipper::Log::error(std::string("the privacy page is missing: no ") + kFile + " in " + where);
        return;
    }
    skipper::Application::openURL(fileAddress(*page));
}
