// How pictures, textures and bound events are written in scene files.
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/SceneEvent.h"
#include "engine/ui/Texture.h"

namespace skipper {

namespace {
using nlohmann::json;

// Null becomes an empty string, so a field with nothing chosen loads without an error; any other
// value that is not a string is refused. The kind carries its own article because it is spliced
// into the message: "a picture" gives "expected a picture name or null, found ...".
std::string nameOrEmpty(const json& j, const char* kind) {
    if (j.is_null()) return {};
    if (!j.is_string())
        throw SceneValueError(std::string("expected ") + kind + " name or null, found " + shownValue(j));
    return j.get<std::string>();
}

const char* argumentWords(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "true or false";
        case ArgKind::Int: return "a whole number";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object id or null";
    }
    return "";
}

// A null pointer means the call has no "argument" key, which is not the same as a JSON null. An
// operation without an argument accepts both; one taking an object accepts a JSON null but fails
// when the key is absent; for the other kinds either one is an error.
OpArgument readArgument(const OperationInfo& op, const json* a, SceneReadContext& ctx) {
    auto wrong = [&]() -> OpArgument {
        throw SceneValueError("operation " + op.name + " takes " + argumentWords(op.arg) + ", found " +
                              (a ? shownValue(*a) : "none"));
    };
    if (op.arg == ArgKind::None) return a && !a->is_null() ? wrong() : OpArgument{};
    if (!a) return wrong();
    switch (op.arg) {
        case ArgKind::Bool: return a->is_boolean() ? OpArgument(a->get<bool>()) : wrong();
        // A number written as 3.0 is a float to the JSON library and is refused here, while the
        // Float case takes 3 as well as 3.0. The int limits go to wholeValue because a JSON
        // integer can be wider than int.
        case ArgKind::Int: return a->is_number_integer() ? OpArgument(int(wholeValue(*a, INT_MIN, INT_MAX))) : wrong();
        case ArgKind::Float: return a->is_number() ? OpArgument(floatValue(*a)) : wrong();
        case ArgKind::String: return a->is_string() ? OpArgument(a->get<std::string>()) : wrong();
        case ArgKind::Object:
            if (!a->is_null() && !a->is_number() && !a->is_string()) return wrong();
            return OpArgument(ctx.object(*a));
        default: return wrong();
    }
}

// Builds the event call by call, in list order; an empty list gives an event with no calls. One
// bad call throws out of the whole read, so a partly filled event is not returned.
SceneEvent readEvent(const json& j, SceneReadContext& ctx) {
    if (!j.is_array())
        throw SceneValueError(
            "expected a list of bound calls [{\"target\": id, \"component\": \"Type\", \"operation\": \"Name\"}], "
            "found " +
            shownValue(j));
    SceneEvent event;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& c = j[i];
        try {
            if (!c.is_object())
                throw SceneValueError(
                    "expected {\"target\": id, \"component\": \"Type\", \"operation\": \"Name\"}, found " +
                    shownValue(c));
            // Unknown keys are errors so that a misspelt "argument" is reported; for an operation
            // that takes none it would otherwise go unnoticed.
            for (auto& [k, v] : c.items())
                if (k != "target" && k != "component" && k != "operation" && k != "argument")
                    throw SceneValueError("unknown key `" + k + "` (target, component, operation, argument)");
            if (!c.contains("target")) throw SceneValueError("the call has no \"target\"");
            // The contains test has to come first: c is const, and indexing a const JSON object
            // with an absent key is undefined.
            if (!c.contains("component") || !c["component"].is_string())
                throw SceneValueError("the call has no \"component\" type name");
            if (!c.contains("operation") || !c["operation"].is_string())
                throw SceneValueError("the call has no \"operation\" name");
            Handle<SceneObject> target = ctx.object(c["target"]);
            const TypeInfo& type = ctx.componentType(c["component"].get<std::string>());
            // A null target skips only this test; its component type, operation and argument are
            // still checked.
            if (!c["target"].is_null() && !ctx.objectHas(c["target"], type))
                throw SceneValueError("object " + c["target"].dump() + " has no " + type.name);
            std::string opName = c["operation"].get<std::string>();
            const OperationInfo* op = type.findOperation(opName);
            if (!op) throw SceneValueError(type.name + " has no operation " + opName);
            OpArgument arg = readArgument(*op, c.contains("argument") ? &c["argument"] : nullptr, ctx);
            event.calls.push_back({target, type.name, opName, std::move(arg)});
        } catch (const SceneValueError& e) {
            // Adds the index, counted from 0: a second entry without a target reports: call 1: the
            // call has no "target".
            throw SceneValueError("call " + std::to_string(i) + ": " + e.what());
        }
    }
    return event;
}

json writeEvent(const SceneEvent& e, SceneWriteContext& ctx) {
    json out = json::array();
    for (const auto& c : e.calls) {
        json j{{"target", ctx.idOf(c.target)}, {"component", c.component}, {"operation", c.operation}};
        // An operation without an argument holds monostate and gets no "argument" key, which
        // readArgument accepts as no argument. An object handle is written as its id; the plain
        // values go in as they are.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, Handle<SceneObject>>)
                    j["argument"] = ctx.idOf(v);
                else if constexpr (!std::is_same_v<V, std::monostate>)
                    j["argument"] = v;
            },
            c.argument);
        out.push_back(std::move(j));
    }
    return out;
}

}  // namespace

void addUiSceneCodecs() {
    SceneFile::registerCodec<Picture>(
        "picture", [](const json& j, SceneReadContext&) { return Picture{nameOrEmpty(j, "a picture")}; },
        [](const Picture& p, SceneWriteContext&) { return p.empty() ? json(nullptr) : json(p.name); });
    // Off-screen images are made at run time; only named textures are written.
    SceneFile::registerCodec<Texture>(
        "texture",
        [](const json& j, SceneReadContext&) {
            return Texture{nameOrEmpty(j, "a texture"), 0};
        },
        [](const Texture& t, SceneWriteContext&) { return t.name.empty() ? json(nullptr) : json(t.name); });
    SceneFile::registerCodec<SceneEvent>("scene event", readEvent, writeEvent);
}

}  // namespace skipper
