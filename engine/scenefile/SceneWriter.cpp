/*
 * Writes live objects out as a scene document. write first numbers the roots and their
 * descendants, then turns each into JSON; field codecs call back into idOf for the references they
 * meet. Ids, the counter and the table of outside objects are members, so they carry over from one
 * step to the next, and numbering has to be finished before the first field is written.
 */
#include "engine/scenefile/SceneWriter.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/FieldCodecs.h"

namespace skipper {

using nlohmann::json;

// An object in the written set gives its number. Others give null unless `keepOutside_` is set,
// when they get an id of their own.
json SceneWriter::idOf(const Handle<SceneObject>& h) {
    const SceneObject* o = h.get();
    if (!o || o->destroyPending()) return nullptr;
    if (auto it = ids_.find(o); it != ids_.end()) return it->second;
    if (!keepOutside_) return nullptr;
    if (auto it = externalIds_.find(o); it != externalIds_.end()) return it->second;
    // Outside ids come after every written one (all of which are numbered before any field).
    long long id = nextId_++;
    // Remembered both ways: a second reference to the object reuses the id, and `externals_` leads
    // from the id back to the handle.
    externalIds_[o] = id;
    externals_[id] = h;
    return id;
}

json SceneWriter::write(const std::vector<SceneObject*>& roots) {
    std::vector<const SceneObject*> order;
    // Parents come before their children: a root with children A and B, where A holds C, is
    // numbered root, A, C, B. An object about to be destroyed is left out with everything below
    // it.
    auto number = [&](auto&& self, const SceneObject* o) -> void {
        if (o->destroyPending()) return;
        ids_[o] = nextId_++;
        order.push_back(o);
        for (const SceneObject* c : o->children()) self(self, c);
    };
    for (const SceneObject* r : roots) number(number, r);
    json objects = json::array();
    for (const SceneObject* o : order) objects.push_back(object(*o));
    return {{"objects", objects}};
}

json SceneWriter::object(const SceneObject& o) {
    json j;
    j["id"] = ids_.at(&o);
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["active"] = o.activeSelf();
    // A written root stays a root.
    auto parent = ids_.find(o.parent().get());
    j["parent"] = parent == ids_.end() ? json(nullptr) : json(parent->second);
    const Transform& t = o.transform();
    glm::vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    j["transform"] = {{"position", FieldCodecs::numbers({p.x, p.y, p.z})},
                      {"rotation", FieldCodecs::numbers({e.x, e.y, e.z})},
                      {"scale", FieldCodecs::numbers({s.x, s.y, s.z})}};
    json comps = json::array();
    for (auto& c : o.components()) {
        // The transform is among the components too, but was written above under its own key.
        if (c.get() == &o.transform() || c->destroyPending()) continue;
        json cj;
        cj["type"] = c->typeInfo().name;
        // Written only when false, as a plan's component is enabled by default.
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        json fields = json::object();
        for (const FieldInfo* f : c->typeInfo().allFields()) {
            // A value no file could hold is left out; the field keeps its default on load.
            if (auto v = FieldCodecs::write(*f, f->kind, f->address(c.get()), *this)) fields[f->name] = std::move(*v);
        }
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    return j;
}

}  // namespace skipper
