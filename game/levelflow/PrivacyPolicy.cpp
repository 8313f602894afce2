#include "game/levelflow/PrivacyPolicy.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {
std::vector<fs::path> folders() {
    std::vector<fs::path> dirs{fs::current_path()};
#ifdef SKIPPER_SOURCE_DIR
    dirs.emplace_back(SKIPPER_SOURCE_DIR);
#endif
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
