#pragma once
// Reads scene documents into a plan and checks everything before anything is built: objects,
// components and field values, includes and prefabs (each placed as a copy with its own ids),
// parents, and the bounds of one load. Faults are SceneLoadError naming the file, the line, the
// object and the field, and where a prefab was placed. Engine-internal, for SceneReader.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scenefile/ScenePlan.h"

namespace skipper {

class SceneChecker {
public:
    // `roots`: the folders files may be included or placed from, in the order prefabs are looked for.
    SceneChecker(ScenePlan& plan, std::vector<std::filesystem::path> roots);
    ~SceneChecker();

    // Reads a document, the plan's source `source`: its includes first, then its objects. `folder`
    // is where its includes are; `open` the files being read within one another.
    void addDocument(const nlohmann::json& doc, size_t source, const std::filesystem::path& folder,
                     std::vector<std::filesystem::path>& open);
    // After every document: parents and field values, which may point across files.
    void finish();

    // A bound on the components of a type (subtypes counted) that one scene may hold, named in
    // words ("bodies"): a scene with more is refused before anything is built.
    static void limitComponents(const std::string& typeName, const std::string& what, size_t most);

    // A path made absolute with its links resolved, as files are compared and confined.
    static std::filesystem::path canonical(const std::filesystem::path& p);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
