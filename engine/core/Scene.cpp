/*
 * Keeps two process-wide indexes, one from name to objects and one from tag to objects, and
 * answers lookups from them. Each list is ordered by creation index, so a lookup that walks it
 * from the front meets the oldest object first. Objects enter through indexAdd, change lists on a
 * rename or retag, and leave in batches through indexRemove. Inactive objects and those waiting
 * for destruction stay in the lists; the lookups skip them.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace skipper {

namespace {
// With is_transparent here and std::equal_to<> in Index, find() takes a string_view directly, so a
// lookup builds no temporary std::string.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Objects of one name (or tag), in creation order.
using Index = std::unordered_map<std::string, std::vector<SceneObject*>, Hash, std::equal_to<>>;
Index& byName() {
    static Index i;
    return i;
}
Index& byTag() {
    static Index i;
    return i;
}

void insert(Index& index, const std::string& key, SceneObject& o) {
    auto& list = index[key];
    // A renamed object takes its place by age, not at the end: index 5 put into a list holding 2
    // and 9 lands between them.
    auto at = std::upper_bound(list.begin(), list.end(), o.creationIndex(),
                               [](uint64_t c, const SceneObject* x) { return c < x->creationIndex(); });
    list.insert(at, &o);
}
void erase(Index& index, const std::string& key, SceneObject& o) {
    auto it = index.find(key);
    if (it == index.end()) return;
    std::erase(it->second, &o);
    // Emptied lists are dropped, or the index would keep an entry for each name once used.
    if (it->second.empty()) index.erase(it);
}
const std::vector<SceneObject*>* listOf(const Index& index, std::string_view key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &it->second;
}
bool live(const SceneObject* o) { return o->activeInHierarchy() && !o->destroyPending(); }
}  // namespace

void Scene::indexAdd(SceneObject& o) {
    insert(byName(), o.name(), o);
    insert(byTag(), o.tag(), o);
}
// The object already carries its new name here, so the old list can only be found through
// `before`.
void Scene::indexRename(SceneObject& o, const std::string& before) {
    erase(byName(), before, o);
    insert(byName(), o.name(), o);
}
void Scene::indexRetag(SceneObject& o, const std::string& before) {
    erase(byTag(), before, o);
    insert(byTag(), o.tag(), o);
}
void Scene::indexRemove(const std::vector<SceneObject*>& gone) {
    // One sweep per name and tag met, so tearing down many objects of one name stays linear.
    std::unordered_set<const SceneObject*> dead(gone.begin(), gone.end());
    std::unordered_set<std::string> names, tags;
    for (SceneObject* o : gone) {
        // Reads the objects themselves, so they must still exist and carry the name and tag they
        // are indexed under.
        names.insert(o->name());
        tags.insert(o->tag());
    }
    auto sweep = [&](Index& index, const std::unordered_set<std::string>& keys) {
        for (const std::string& k : keys)
            if (auto it = index.find(k); it != index.end()) {
                std::erase_if(it->second, [&](SceneObject* o) { return dead.count(o) > 0; });
                if (it->second.empty()) index.erase(it);
            }
    };
    sweep(byName(), names);
    sweep(byTag(), tags);
}

Handle<SceneObject> Scene::find(std::string_view name) {
    if (auto* list = listOf(byName(), name))
        for (SceneObject* o : *list)
            if (live(o)) return Handle<SceneObject>(o);
    return Handle<SceneObject>::missing("no object named \"" + std::string(name) + "\"");
}

std::vector<Handle<SceneObject>> Scene::findWithTag(std::string_view tag) {
    std::vector<Handle<SceneObject>> out;
    if (auto* list = listOf(byTag(), tag))
        for (SceneObject* o : *list)
            if (live(o)) out.emplace_back(o);
    return out;
}

}  // namespace skipper
