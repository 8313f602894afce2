#pragma once
// The inside of SceneChecker, shared by its two files: SceneChecker.cpp reads documents and
// objects, resolves parents and checks field values; SceneCheckerPrefabs.cpp places prefabs and
// applies their overrides. Engine-internal, for those two files only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/PlanReadContext.h"
#include "engine/scenefile/SceneChecker.h"
#include "engine/scenefile/ScenePlan.h"
#include "engine/scenefile/SceneValueError.h"

namespace skipper {

struct SceneChecker::Impl {
    using json = nlohmann::json;
    using Path = std::filesystem::path;

    // Where in the document a fault is, in words.
    struct Where {
        std::string object;  // "object 3 \"Panel\"", or "object at index 2" before its id is known
        const TypeInfo* type = nullptr;
        std::string field;

        std::string describe() const {
            std::string s = object;
            if (type) s += (s.empty() ? "" : ", ") + type->name;
            if (!field.empty()) s += (type ? "." : s.empty() ? "" : ", ") + field;
            return s;
        }
    };

    Impl(ScenePlan& plan, std::vector<Path> roots);

    // Reads one document (a file or an included one): its includes first, then its objects.
    void addDocument(const json& doc, size_t source, const Path& folder, std::vector<Path>& open);

    // After every document: parents and field values, which may point across files.
    void finish();
    void checkCounts();

    [[noreturn]] void fail(const std::string& path, const std::string& what) const;

    std::string placeText(size_t source, const std::string& path) const;

    // The canonical path of a file a document names; refused outside the scene folders.
    Path confined(const std::string& at, const char* what, const std::string& name, const Path& path) const;

    // Reads and parses a file into the plan's documents (and sources); returns the document's index.
    size_t readDocument(const std::string& at, const Path& path, const char* what, const std::vector<Path>& open);

    void readObject(size_t i, const json& j, std::vector<Path>& open);

    void readId(ScenePlan::Object& o, const json& j);

    void addId(const ScenePlan::Object& o, size_t index);

    // Tag, active flag, parent and transform: given by an object, or by a prefab's placing.
    void readHeader(ScenePlan::Object& o, const json& j, const std::string& path);

    void readTransform(ScenePlan::Object& o, const json& t, const std::string& objPath);

    void readComponent(size_t object, size_t index, const json& j);

    // A prefab file, read once per load however often it is placed.
    struct Prefab {
        size_t doc = 0, source = 0;
    };

    // {"id": 4110, "prefab": "props/Bollard.json", "parent": 4100, "name": ..., "tag": ..., "active": ...,
    //  "transform": {...}, "fields": {"Type.field": v, "Child/Grandchild:Type.field": v}}
    void placePrefab(size_t i, const json& j, std::vector<Path>& open);

    // The file a prefab name stands for: the first scene folder that has it (looked for once a load;
    // the folders before it go into the plan's absent files).
    std::pair<Path, Path> findPrefab(const std::string& at, const std::string& name);

    Prefab loadPrefab(const std::string& at, const Path& file, const Path& canonical, const std::vector<Path>& open);

    // "Type.field" on the prefab's root, or "Child/Grandchild:Type.field" on an object below it.
    void override(size_t root, size_t first, const std::string& key, const json& v, const std::string& path);

    // `childrenOf(i)`: the children of object i known so far, for parents given by a path.
    template <class ChildrenOf>
    void resolveParent(size_t i, ChildrenOf&& childrenOf) {
        ScenePlan::Object& o = plan_.objects[i];
        if (!o.parent || o.parentIndex) return;
        source_ = o.source;
        space_ = o.space;
        where_ = {ScenePlan::describe(o), nullptr, "parent"};
        auto it = plan_.byId.find({o.space, *o.parent});
        if (it == plan_.byId.end()) fail(o.path + "/parent", "no object with id " + std::to_string(*o.parent));
        size_t at = it->second;
        try {
            for (auto& n : o.parentPath) at = plan_.childNamed(childrenOf(at), at, n);
        } catch (const SceneValueError& e) {
            fail(o.path + "/parent", e.what());
        }
        o.parentIndex = at;
        where_ = {};
    }

    // Parents by id first, then those given by a path (in file order, so a path may pass through
    // an object that is itself placed by a path).
    void resolveParents(size_t first);

    // No object is its own ancestor, and no chain of parents is deeper than the engine can walk.
    void checkHierarchy();

    void checkFields(PlanReadContext& reader, size_t i);

    template <class F>
    void field(const std::string& objPath, const char* name, F&& f) {
        where_.field = name;
        try {
            f();
        } catch (const SceneValueError& e) {
            fail(objPath + "/" + name, e.what());
        }
        where_.field.clear();
    }

    ScenePlan& plan_;
    std::vector<Path> roots_;
    std::map<Path, Prefab> prefabs_;
    std::map<std::string, std::pair<Path, Path>> prefabFiles_;  // by name as placed: file, canonical
    size_t filesRead_ = 0;
    std::uintmax_t bytesRead_ = 0;
    size_t source_ = 0, space_ = 0;
    Where where_;
};

}  // namespace skipper
