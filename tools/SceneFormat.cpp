// Rewrites scene files in the one layout the writer saves in, so hand edits stay in style.
// Usage: scene-format FILE... (in place); --check only reports files that differ (exit 1).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scenefile/SceneStyle.h"

int main(int argc, char** argv) {
    bool check = false;
    int differing = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        if (path == "--check") {
            check = true;
            continue;
        }
        std::ifstream in(path);
        if (!in) {
            std::fprintf(stderr, "scene-format: cannot read %s\n", path.c_str());
            ++failed;
            continue;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        std::string styled;
        try {
            styled = skipper::SceneStyle::text(nlohmann::ordered_json::parse(text));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "scene-format: %s: %s\n", path.c_str(), e.what());
            ++failed;
            continue;
        }
        if (styled == text) continue;
        ++differing;
        if (check) {
            std::printf("%s is not in the scene layout\n", path.c_str());
            continue;
        }
        std::ofstream out(path, std::ios::trunc);
        out << styled;
        if (!out) {
            std::fprintf(stderr, "scene-format: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed ? 2 : (check && differing) ? 1 : 0;
}
