#pragma once
// What field codecs ask while a plan's values are read: ids (in the space of the value being read)
// and "id/Child/Grandchild" paths, the components an object will have, labels of unset elements.
// While checking, references come back absent; while building, they are the objects made.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/scenefile/FieldCodecs.h"
#include "engine/scenefile/ScenePlan.h"

namespace skipper {

class PlanReadContext final : public FieldReadContext {
public:
    // What a field is called in the label of an unset element: "field `f` of Type on 'object'".
    // The names are the plan's and the registry's own; the label is made only when one is needed.
    struct FieldName {
        const std::string* field;
        const std::string* type;
        const std::string* object;
    };

    // `built`: the plan's objects as made, by index; null while checking.
    PlanReadContext(const ScenePlan& plan, const std::vector<Handle<SceneObject>>* built)
        : plan_(plan), built_(built) {}

    bool checking() const override { return built_ == nullptr; }
    Handle<SceneObject> object(const nlohmann::json& id) override;
    const TypeInfo& componentType(const std::string& name) override;
    bool objectHas(const nlohmann::json& id, const TypeInfo& type) override;
    bool objectHasMatching(const nlohmann::json& id, const std::function<bool(const TypeInfo&)>& pred) override;
    std::optional<std::string> elementLabel(const std::string& path) const override;
    bool spend(const std::string& what, long long amount, long long most, const std::string& key = {}) override;

    // The value read next: its place (kept by reference: the plan's own), its id space and the
    // name unset elements of it are labelled with (none while checking).
    void setField(const std::string& fieldPath, size_t space, FieldName name = {nullptr, nullptr, nullptr});

private:
    // What a reference names: an object of the plan, or a live one outside it.
    struct Target {
        std::optional<size_t> index;
        SceneObject* external = nullptr;
    };
    Target resolve(const nlohmann::json& id) const;
    size_t indexOf(long long id) const;

    const ScenePlan& plan_;
    const std::vector<Handle<SceneObject>>* built_;
    const std::string* fieldPath_ = nullptr;
    FieldName name_{nullptr, nullptr, nullptr};
    size_t space_ = 0;
    std::map<std::string, long long> spent_;
    std::set<std::string> paidFor_;  // keys spent on, by `what`
};

}  // namespace skipper
