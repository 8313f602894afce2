#pragma once
// Reads a scene document in two steps: check everything (nothing is built, nothing changes), then
// build the checked plan. Engine-internal; SceneFile is the public face.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/scenefile/JsonLines.h"
#include "engine/scenefile/ScenePlan.h"

namespace skipper {

class SceneObject;

class SceneReader {
public:
    // Reads and checks a scene file and the files it includes and places. Throws SceneLoadError.
    static std::shared_ptr<const ScenePlan> parseFile(const std::filesystem::path& path);
    // The same for a text; its includes are relative to the source's folder.
    static std::shared_ptr<const ScenePlan> parse(const std::string& text, const std::string& source);
    // Checks a parsed document (one without includes or prefabs). Throws SceneLoadError.
    static std::shared_ptr<const ScenePlan> check(nlohmann::json doc, std::string source, JsonLines lines = {},
                                                  std::map<long long, Handle<SceneObject>> externals = {});
    // Builds a checked plan into the world; roots of the document go under `parent` when given.
    // Returns the roots. Throws SceneLoadError (leaving nothing built) only if the world changed
    // under the plan since it was checked.
    static std::vector<Handle<SceneObject>> build(const ScenePlan& plan, Handle<SceneObject> parent = {});
};

}  // namespace skipper
