#pragma once
// What a field codec can ask while it reads a value: references by object id. While a file is being
// checked, before anything is built, the lookups check the ids and types and give absent handles.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"

namespace skipper {

class Component;
class SceneObject;
struct TypeInfo;

class SceneReadContext {
public:
    virtual ~SceneReadContext() = default;
    // True while only checking: references come back absent, nothing may be changed.
    virtual bool checking() const = 0;
    // An object id (or null: an absent handle). Throws SceneValueError for anything else or a dangling id.
    virtual Handle<SceneObject> object(const nlohmann::json& id) = 0;
    // The registered component type of that name, or SceneValueError naming it.
    virtual const TypeInfo& componentType(const std::string& typeName) = 0;
    // Whether the object with that id carries a component of the type (or of a subtype).
    virtual bool objectHas(const nlohmann::json& id, const TypeInfo& type) = 0;
    // Counts what the value will cost to build (`what`: "mesh cells") before it is built; throws
    // SceneValueError once the scene's total would pass `most`. A `key` counted already (one mesh
    // that many objects share) costs nothing again: false then. Only checking counts.
    virtual bool spend(const std::string& what, long long amount, long long most, const std::string& key = {}) {
        (void)what, (void)amount, (void)most, (void)key;
        return true;
    }
};

}  // namespace skipper
