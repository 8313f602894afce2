#pragma once
// A scene document read and checked, ready to build: its objects in creation order, each with its
// components and the field values as written (in its own file or as a prefab's override).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/scenefile/JsonLines.h"

namespace skipper {

class SceneObject;
struct FieldInfo;
struct TypeInfo;

struct ScenePlan {
    // One field value as written: in the object's own file, or as an override where a prefab is placed.
    struct Value {
        const FieldInfo* field = nullptr;
        const nlohmann::json* value = nullptr;  // into `docs`
        size_t space = 0;                       // the id space its references are read in
        size_t source = 0;                      // where it was written, for messages
        std::string path;                       // JSON pointer in that source
    };
    struct Component {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        std::string path;  // JSON pointer of the component
        std::vector<Value> values;
    };
    struct Object {
        long long id = 0;  // as written, in `space`
        size_t space = 0;  // the id space of its id and its parent
        std::string name, tag = "Untagged";
        bool active = true;
        std::optional<long long> parent;
        std::vector<std::string> parentPath;  // child names below `parent` ("4100/Apron")
        std::optional<size_t> parentIndex;    // the parent's index in `objects`, once resolved
        glm::vec3 position{0}, rotation{0}, scale{1};
        std::vector<Component> components;
        size_t source = 0;  // index into sources
        std::string path;   // JSON pointer of the object in its source
    };
    // The file and the files it includes or places, for messages.
    struct Source {
        std::string name;
        JsonLines lines;
        // Read from the file `name`: its size and the hash of its text then, so a kept plan can tell
        // the file changed (ScenePlanCache).
        bool file = false;
        size_t size = 0, hash = 0;
    };
    std::vector<Source> sources;
    // Files looked for and not found (a prefab in the scene folders before the one that has it).
    std::vector<std::filesystem::path> absent;
    std::vector<std::unique_ptr<nlohmann::json>> docs;  // the documents values point into
    std::vector<Object> objects;                        // in creation order
    std::vector<std::vector<size_t>> children;          // by object index, in creation order
    // Ids by space: 0 is the file with its includes; each placed prefab has a space of its own.
    std::map<std::pair<size_t, long long>, size_t> byId;
    // Where each space was placed, for messages ("" for the file's own).
    std::vector<std::string> spaces{""};
    // Ids that stand for live objects outside the document (a copy's references out of its subtree).
    std::map<long long, Handle<SceneObject>> externals;

    // "object 12 \"Panel\"", as messages name an object.
    static std::string describe(const Object& o);
    // The one object among `children` (of `parent`) with that name; SceneValueError when there is
    // none or more than one.
    size_t childNamed(const std::vector<size_t>& children, size_t parent, const std::string& name) const;
    // "4110/Panel/Title": an id and a path of child names below it. False for any other text.
    static bool splitPath(const std::string& text, long long& id, std::vector<std::string>& names);
};

}  // namespace skipper
