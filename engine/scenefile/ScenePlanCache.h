#pragma once
// Checked plans of scene files, kept so that a file loaded again (the level scene, for every level)
// is not read, parsed and checked again. A plan is used again only while every file it was read
// from holds the same text (its size and a hash of its contents), no prefab it placed is now
// shadowed by a file in an earlier scene folder, and it was looked for through the same folders.
// Engine-internal, for SceneReader.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/scenefile/ScenePlan.h"

namespace skipper {

class ScenePlanCache {
public:
    // The plan kept for a file (its canonical path) read through these folders, when it still holds.
    static std::shared_ptr<const ScenePlan> find(const std::filesystem::path& canonical,
                                                 const std::vector<std::filesystem::path>& roots);
    static void keep(const std::filesystem::path& canonical, const std::vector<std::filesystem::path>& roots,
                     std::shared_ptr<const ScenePlan> plan);
    // What a check depends on besides the files changed (a codec, a bound on components).
    static void clear();
    // A stamp of a text, as the plan's sources keep it.
    static size_t hashOf(const std::string& text);
};

}  // namespace skipper
