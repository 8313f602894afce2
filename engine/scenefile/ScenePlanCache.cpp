/*
 * Holds up to six plans in one static list, ordered by when they were kept and keyed by file and
 * folder list together. A lookup reads the plan's source files again and compares size and hash,
 * which costs the reading but spares the parsing and checking. An entry that no longer matches is
 * dropped on the spot, and the caller is expected to make a plan and hand it back with keep.
 */
#include "engine/scenefile/ScenePlanCache.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/scenefile/SceneText.h"

namespace skipper {

namespace fs = std::filesystem;

namespace {
// A few scenes and their plans; the oldest goes first.
constexpr size_t kMostKept = 6;

struct Kept {
    fs::path file;
    std::vector<fs::path> roots;
    std::shared_ptr<const ScenePlan> plan;
};

std::vector<Kept>& kept() {
    static std::vector<Kept> all;
    return all;
}

bool stillHolds(const ScenePlan& plan) {
    for (const ScenePlan::Source& s : plan.sources) {
        // A source that did not come from a file has nothing on disk to compare with.
        if (!s.file) return false;
        try {
            const std::string text = SceneText::read(s.name);
            if (text.size() != s.size || ScenePlanCache::hashOf(text) != s.hash) return false;
        } catch (const SceneLoadError&) {
            return false;  // gone or grown too big: a fresh read says so
        }
    }
    std::error_code ec;
    for (const fs::path& p : plan.absent)
        if (fs::exists(p, ec) || ec) return false;
    return true;
}
}  // namespace

size_t ScenePlanCache::hashOf(const std::string& text) { return std::hash<std::string_view>{}(text); }

std::shared_ptr<const ScenePlan> ScenePlanCache::find(const fs::path& canonical, const std::vector<fs::path>& roots) {
    auto& all = kept();
    auto it =
        std::find_if(all.begin(), all.end(), [&](const Kept& k) { return k.file == canonical && k.roots == roots; });
    if (it == all.end()) return nullptr;
    if (stillHolds(*it->plan)) return it->plan;
    all.erase(it);
    return nullptr;
}

void ScenePlanCache::keep(const fs::path& canonical, const std::vector<fs::path>& roots,
                          std::shared_ptr<const ScenePlan> plan) {
    auto& all = kept();
    std::erase_if(all, [&](const Kept& k) { return k.file == canonical && k.roots == roots; });
    // The same key is gone by now, so renewing a plan in a full list pushes out no other: six
    // become five, then six again. A hit does not move an entry, so the front is the one kept
    // longest ago.
    if (all.size() >= kMostKept) all.erase(all.begin());
    all.push_back({canonical, roots, std::move(plan)});
}

void ScenePlanCache::clear() { kept().clear(); }

}  // namespace skipper
