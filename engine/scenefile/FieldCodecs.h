#pragma once
// How each field kind looks in a scene file: one codec per kind, its reading and its writing side by
// side. Engine-internal: SceneReader and SceneWriter go through these; Custom kinds reach the codecs
// modules register with SceneFile::registerCodec.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scenefile/SceneReadContext.h"
#include "engine/scenefile/SceneWriteContext.h"

namespace skipper {

class Component;
class SceneObject;
struct FieldInfo;
struct TypeInfo;
enum class FieldKind;

// What reading a field needs beyond what codecs of Custom kinds are given.
class FieldReadContext : public SceneReadContext {
public:
    // Whether the object the id names has its Transform or a component for which `pred` holds.
    virtual bool objectHasMatching(const nlohmann::json& id, const std::function<bool(const TypeInfo&)>& pred) = 0;
    // The label of an unset handle at `path` when that is an element of the field (the field's own
    // label comes with the component); nothing for the field itself.
    virtual std::optional<std::string> elementLabel(const std::string& path) const = 0;
};

// A fault below the field (an array element), reported at `path`.
struct FieldValueFault {
    std::string path;
    std::string message;
};

class FieldCodecs {
public:
    // Reads `j` as a value of `kind` into `out` (null, and the context checking, while only checking).
    // Throws SceneValueError, or FieldValueFault for an element.
    static void read(const FieldInfo& f, FieldKind kind, const nlohmann::json& j, FieldReadContext& ctx, void* out,
                     const std::string& path);
    // The value as a file holds it; nothing when no file could hold it (a Custom kind without a
    // codec): the field is left out and keeps its default on load.
    static std::optional<nlohmann::json> write(const FieldInfo& f, FieldKind kind, const void* value,
                                               SceneWriteContext& ctx);
    // The object's first live component for which `pred` holds, or null.
    static Component* firstComponent(SceneObject& o, const std::function<bool(const TypeInfo&)>& pred);
    // A float written with as few digits as read back the same. Throws SceneValueError if not finite.
    static nlohmann::json number(float v);
    static nlohmann::json numbers(std::initializer_list<float> v);
};

}  // namespace skipper
