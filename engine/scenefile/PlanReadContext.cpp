/*
 * Answers what field codecs ask about references by looking ids up in the plan, with one
 * implementation for both the checking and the building pass. The caller announces a value with
 * setField, the codec then asks for objects, component types or budget, and a non-null id goes
 * through resolve, which searches the id space that setField chose. Paths of child names walk
 * plan_.children, so those lists must be filled before such a path is read.
 */
#include "engine/scenefile/PlanReadContext.h"

#include <climits>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/SceneValueError.h"

namespace skipper {

using nlohmann::json;

namespace {
long long idValue(const json& j) {
    if (j.is_number_integer()) return wholeValue(j, LLONG_MIN, LLONG_MAX);
    // A float passes when it is whole and smaller than 1e15, where a double still holds whole
    // numbers exactly: 3.0 gives 3, while 2.5 falls through to wrongKind.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (d == std::floor(d) && std::fabs(d) < 1e15) return (long long)d;
    }
    wrongKind("an object id (a whole number), \"id/Child/...\" or null", j);
}
}  // namespace

Handle<SceneObject> PlanReadContext::object(const json& id) {
    if (id.is_null()) return {};
    Target t = resolve(id);
    // While checking, nothing has been built yet, so a found id gives an empty handle; the lookup
    // still throws for an unknown one.
    if (t.index) return built_ ? built_->at(*t.index) : Handle<SceneObject>{};
    return Handle<SceneObject>(t.external);
}

const TypeInfo& PlanReadContext::componentType(const std::string& name) {
    const TypeInfo* t = TypeRegistry::find(name);
    if (!t || !t->isComponent) throw SceneValueError("unknown component type \"" + name + "\"");
    return *t;
}

bool PlanReadContext::objectHas(const json& id, const TypeInfo& type) {
    return objectHasMatching(id, [&](const TypeInfo& t) { return t.isA(type); });
}

bool PlanReadContext::objectHasMatching(const json& id, const std::function<bool(const TypeInfo&)>& pred) {
    if (id.is_null()) return false;
    Target t = resolve(id);
    if (t.index) {
        // Transform is tested apart because the checker refuses it as an entry of a component
        // list.
        if (pred(TypeRegistry::ensure<Transform>())) return true;
        for (auto& c : plan_.objects[*t.index].components)
            if (pred(*c.type)) return true;
        return false;
    }
    return t.external && FieldCodecs::firstComponent(*t.external, pred);
}

bool PlanReadContext::spend(const std::string& what, long long amount, long long most, const std::string& key) {
    if (!checking()) return true;
    // A key is charged once per `what`: a second call with the same pair returns false and adds
    // nothing. An empty key is charged on each call.
    if (!key.empty() && !paidFor_.insert(what + '\n' + key).second) return false;
    long long& total = spent_[what];
    total += amount;
    if (total > most)
        throw SceneValueError("the scene's " + what + " come to more than " + std::to_string(most) +
                              ", the most one scene may hold");
    return true;
}

std::optional<std::string> PlanReadContext::elementLabel(const std::string& path) const {
    if (fieldPath_ && path == *fieldPath_) return std::nullopt;
    const std::string label =
        name_.field ? "field `" + *name_.field + "` of " + *name_.type + " on '" + *name_.object + "'" : "";
    // A path ending in "/fields/x/3" gives "element 3 of field `x` of ...".
    return "element " + path.substr(path.rfind('/') + 1) + " of " + label + " is not set";
}

void PlanReadContext::setField(const std::string& fieldPath, size_t space, FieldName name) {
    fieldPath_ = &fieldPath;
    space_ = space;
    name_ = name;
}

// An id in the current space, or "id/Child/Grandchild": a path of child names from that object.
PlanReadContext::Target PlanReadContext::resolve(const json& id) const {
    if (id.is_string()) {
        long long v = 0;
        std::vector<std::string> names;
        if (!ScenePlan::splitPath(id.get_ref<const std::string&>(), v, names))
            wrongKind("an object id (a whole number), \"id/Child/...\" or null", id);
        size_t at = indexOf(v);
        // "7/Arm/Hand" starts at object 7, steps to its child Arm and from there to Hand.
        for (auto& n : names) at = plan_.childNamed(plan_.children.at(at), at, n);
        return {at, nullptr};
    }
    long long v = idValue(id);
    if (auto it = plan_.byId.find({space_, v}); it != plan_.byId.end()) return {it->second, nullptr};
    // Live objects outside the plan are reachable from space 0 only, and only when the plan has no
    // object with that id.
    if (space_ == 0)
        if (auto it = plan_.externals.find(v); it != plan_.externals.end()) return {std::nullopt, it->second.get()};
    throw SceneValueError("no object with id " + std::to_string(v));
}

size_t PlanReadContext::indexOf(long long v) const {
    auto it = plan_.byId.find({space_, v});
    if (it == plan_.byId.end()) throw SceneValueError("no object with id " + std::to_string(v));
    return it->second;
}

}  // namespace skipper
