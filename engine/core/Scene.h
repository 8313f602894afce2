#pragma once
// Lookups over every loaded object (survivors included), in creation order.
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace skipper {

class Scene {
public:
    // The first active object of that name; an absent handle saying "no object named ..." otherwise.
    static Handle<SceneObject> find(std::string_view name);
    static std::vector<Handle<SceneObject>> findWithTag(std::string_view tag);
    // The first behaviour or component of type T on an active object.
    template <class T>
    static Handle<T> findObjectOfType() {
        for (SceneObject* o : objects())
            if (o->activeInHierarchy() && !o->destroyPending())
                if (T* t = o->findComponent<T>()) return Handle<T>(t);
        return Handle<T>::missing("no " + TypeRegistry::ensure<T>().name + " in the loaded scenes");
    }
    template <class T>
    static std::vector<Handle<T>> findObjectsOfType() {
        std::vector<Handle<T>> out;
        for (SceneObject* o : objects())
            if (o->activeInHierarchy() && !o->destroyPending())
                for (auto& h : o->getComponents<T>()) out.push_back(h);
        return out;
    }
    // Every live object, active or not, in creation order.
    static const std::vector<SceneObject*>& objects();

private:
    friend class Engine;
    friend class SceneObject;
    // Names and tags are kept indexed as objects come, change and go, so a lookup by either costs
    // the objects of that name or tag, not a walk over the scene.
    static void indexAdd(SceneObject& o);
    static void indexRename(SceneObject& o, const std::string& before);
    static void indexRetag(SceneObject& o, const std::string& before);
    static void indexRemove(const std::vector<SceneObject*>& gone);
};

}  // namespace skipper
