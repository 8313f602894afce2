#pragma once
// What a field codec can ask while it writes a value: the id an object is written under.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"

namespace skipper {

class SceneObject;

class SceneWriteContext {
public:
    virtual ~SceneWriteContext() = default;
    // The object's id in the output; null for no object, or one that is not written.
    virtual nlohmann::json idOf(const Handle<SceneObject>& object) = 0;
};

}  // namespace skipper
