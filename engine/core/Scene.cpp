#include "engine/core/Scene.h"

namespace skipper {

Handle<SceneObject> Scene::find(std::string_view name) {
    for (SceneObject* o : objects())
        if (o->activeInHierarchy() && !o->destroyPending() && o->name() == name) return Handle<SceneObject>(o);
    return Handle<SceneObject>::missing("no object named \"" + std::string(name) + "\"");
}

std::vector<Handle<SceneObject>> Scene::findWithTag(std::string_view tag) {
    std::vector<Handle<SceneObject>> out;
    for (SceneObject* o : objects())
        if (o->activeInHierarchy() && !o->destroyPending() && o->tag() == tag) out.emplace_back(o);
    return out;
}

}  // namespace skipper
