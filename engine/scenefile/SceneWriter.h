#pragma once
// Writes live objects as a scene document. Engine-internal; SceneFile is the public face.
#include <map>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/scenefile/SceneWriteContext.h"

namespace skipper {

class SceneObject;

class SceneWriter final : public SceneWriteContext {
public:
    // With `keepOutside`, references to objects outside what is written get ids of their own,
    // listed in externals() (copies keep such references); otherwise they are written as null.
    explicit SceneWriter(bool keepOutside = false) : keepOutside_(keepOutside) {}

    nlohmann::json write(const std::vector<SceneObject*>& roots);
    nlohmann::json idOf(const Handle<SceneObject>& object) override;
    const std::map<long long, Handle<SceneObject>>& externals() const { return externals_; }

private:
    nlohmann::json object(const SceneObject& o);

    bool keepOutside_;
    std::unordered_map<const SceneObject*, long long> ids_;
    std::map<long long, Handle<SceneObject>> externals_;
    std::unordered_map<const SceneObject*, long long> externalIds_;
    long long nextId_ = 1;
};

}  // namespace skipper
