#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace skipper {

class SceneObject;
class Transform;
struct TypeInfo;

// Something attached to a scene object. Owned by the object; dies with it.
class Component : public Object {
public:
    SceneObject& owner() const { return *owner_; }
    Handle<SceneObject> object() const;
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;

    template <class T>
    Handle<T> getComponent() const;

    // The registered type of this component (registered lazily if it never was).
    const TypeInfo& typeInfo() const;
    std::string describe() const override;

    // Destroys this component at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool destroyPending_ = false;
};

}  // namespace skipper
