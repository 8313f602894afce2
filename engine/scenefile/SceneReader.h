#pragma once
// Reads a scene document in two steps: check everything (nothing is built, nothing changes), then
// build the checked plan. Engine-internal; SceneFile is the public face.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/scenefile/JsonLines.h"

namespace skipper {

class SceneObject;
struct TypeInfo;

struct ScenePlan {
    struct Component {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        std::string path;  // JSON pointer of the component
    };
    struct Object {
        long long id = 0;
        std::string name, tag = "Untagged";
        bool active = true;
        std::optional<long long> parent;
        glm::vec3 position{0}, rotation{0}, scale{1};
        std::vector<Component> components;
        size_t source = 0;  // index into sources
        std::string path;   // JSON pointer of the object in its source
        nlohmann::json doc;
    };
    // The file and the files it includes, for messages.
    struct Source {
        std::string name;
        JsonLines lines;
    };
    std::vector<Source> sources;
    std::vector<Object> objects;  // included files' objects first
    std::map<long long, size_t> byId;
    // Ids that stand for live objects outside the document (a copy's references out of its subtree).
    std::map<long long, Handle<SceneObject>> externals;
};

class SceneReader {
public:
    // Parses and checks a text and the files it includes (relative to the source's folder).
    // Throws SceneLoadError.
    static std::shared_ptr<const ScenePlan> parse(const std::string& text, const std::string& source);
    // Checks a parsed document. Throws SceneLoadError.
    static std::shared_ptr<const ScenePlan> check(nlohmann::json doc, std::string source, JsonLines lines = {},
                                                  std::map<long long, Handle<SceneObject>> externals = {});
    // Builds a checked plan into the world; roots of the document go under `parent` when given.
    // Returns the roots. Throws SceneLoadError (leaving nothing built) only if the world changed
    // under the plan since it was checked.
    static std::vector<Handle<SceneObject>> build(const ScenePlan& plan, Handle<SceneObject> parent = {});
};

}  // namespace skipper
