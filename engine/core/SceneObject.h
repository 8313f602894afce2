#pragma once
// A named object in the world: tag, active flag, parent and children, a Transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

class SceneObject final : public Object {
public:
    // Creates an object in the world (active, at the parent's origin when a parent is given).
    static Handle<SceneObject> create(std::string name, Handle<SceneObject> parent = {});
    // Requests destruction of the object and its subtree at the end of the frame.
    static void destroy(Handle<SceneObject> object);

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() const { return *transform_; }
    Handle<SceneObject> parent() const { return Handle<SceneObject>(parent_); }
    // The same without a handle's look-up, for walks up the chain that run every step.
    SceneObject* parentObject() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Keeps the world pose by default; false keeps the local pose.
    void setParent(Handle<SceneObject> newParent, bool keepWorldPose = true);
    SceneObject& root();
    // A direct child by name, active or not; absent handle naming the child if there is none.
    Handle<SceneObject> findChild(std::string_view childName) const;

    // Survives scene loads; the mark applies to the root of the hierarchy.
    void markSurvivesSceneLoads() { root().survives_ = true; }
    bool survivesSceneLoads() const;
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    Handle<T> addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c), TypeRegistry::ensure<T>());
        return Handle<T>(raw);
    }
    // Creates a component of a registered type by its factory.
    Component* addComponent(const TypeInfo& type);

    template <class T>
    Handle<T> getComponent() const {
        if (T* t = findComponent<T>()) return Handle<T>(t);
        return Handle<T>::missing(describe() + " has no " + TypeRegistry::ensure<T>().name);
    }
    // The same lookup without the explanation an absent handle carries: for hot paths that test often.
    template <class T>
    T* findComponent() const {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            // A final type is its registered type: no dynamic_cast, whose every miss compares
            // type names letter by letter (each library has its own copy of a type's info).
            const TypeInfo* want = &TypeRegistry::ensure<T>();
            for (auto& c : components_)
                if (c->type_ == want && !c->destroyPending()) return static_cast<T*>(c.get());
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<Handle<T>> getComponents() const {
        std::vector<Handle<T>> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.emplace_back(t);
        return out;
    }
    // First component of type T on this object or below it (depth first); inactive ones count if asked.
    template <class T>
    Handle<T> getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return {};
        if (auto h = getComponent<T>()) return h;
        for (auto* c : children_)
            if (auto h = c->getComponentInChildren<T>(includeInactive)) return h;
        return {};
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    std::string describe() const override { return "'" + name_ + "'"; }
    // Changes whenever an object is made, moved to another parent, turns active or inactive in
    // the world, gains a component, or it or a component is to go and then goes: what a cache of
    // the hierarchy (the canvas's layout, the body a collider belongs to) checks.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }
    uint64_t creationIndex() const { return creationIndex_; }

    ~SceneObject() override;

private:
    friend class Engine;
    friend class Component;
    SceneObject() = default;
    void attach(std::unique_ptr<Component> c, const TypeInfo& type);
    void refreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool survives_ = false;
    bool destroyPending_ = false;
    bool everActive_ = false;
    uint64_t creationIndex_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    static inline uint64_t hierarchyVersion_ = 0;
};

template <class T>
Handle<T> Component::getComponent() const {
    return owner().getComponent<T>();
}

}  // namespace skipper
