// Prefabs in a scene plan: placing a prefab's objects as a copy with its own ids, and the overrides
// of the placing entry.
#include "engine/scenefile/SceneCheckerImpl.h"

#include <algorithm>
#include <climits>
#include <set>

#include "engine/scenefile/JsonLines.h"
#include "engine/scenefile/SceneText.h"

namespace skipper {

using nlohmann::json;
namespace fs = std::filesystem;

// The entry is checked first. The prefab's objects are then read into a new id space and their
// parents resolved there. Last, the prefab's root moves into the placing space under the entry's
// id and takes the entry's header and overrides. The entry must already be known to have a
// `prefab` key, since indexing a const json does not add a missing one.
void SceneChecker::Impl::placePrefab(size_t i, const json& j, std::vector<fs::path>& open) {
    const std::string path = "/objects/" + std::to_string(i);
    where_ = {"object at index " + std::to_string(i), nullptr, ""};
    static const std::set<std::string> keys{"id", "prefab", "name", "tag", "active", "parent", "transform", "fields"};
    for (auto& [k, v] : j.items())
        if (!keys.count(k))
            fail(path + "/" + JsonLines::pointerKey(k),
                 "unknown key `" + k + "` in a prefab entry" +
                     (k == "components" ? " (it changes the prefab's fields through \"fields\")" : ""));
    if (!j["prefab"].is_string()) field(path, "prefab", [&] { wrongKind("a prefab file name", j["prefab"]); });
    const std::string& name = j["prefab"].get_ref<const std::string&>();
    // Where it is placed, read now: the prefab's own objects come next.
    ScenePlan::Object entry;
    entry.path = path;
    entry.source = source_;
    entry.space = space_;
    if (j.contains("name")) {
        if (!j["name"].is_string()) field(path, "name", [&] { wrongKind("a string", j["name"]); });
        entry.name = j["name"].get<std::string>();
    }
    if (!j.contains("id")) fail(path, "the prefab entry has no \"id\"");
    field(path, "id", [&] {
        if (!j["id"].is_number_integer()) wrongKind("a whole number", j["id"]);
        entry.id = wholeValue(j["id"], LLONG_MIN, LLONG_MAX);
    });
    where_.object = ScenePlan::describe(entry) + " (prefab " + name + ")";
    if (j.contains("fields") && !j["fields"].is_object())
        field(path, "fields", [&] { wrongKind("an object of overrides", j["fields"]); });

    const auto [file, canonical] = findPrefab(path + "/prefab", name);
    // `open` holds canonical paths, so a cycle is caught even when the same file is named in two
    // ways.
    if (std::find(open.begin(), open.end(), canonical) != open.end())
        fail(path + "/prefab", "prefab " + name + " places itself");
    Prefab prefab = loadPrefab(path + "/prefab", file, canonical, open);

    const size_t placingSource = source_, placingSpace = space_;
    const Where placingWhere = where_;
    const size_t space = plan_.spaces.size();
    // This refers into `plan_.spaces`, so it is good only until the push_back below, whose text is
    // put together before the vector can grow.
    const std::string& outer = plan_.spaces[placingSpace];
    plan_.spaces.push_back("prefab " + name + " placed at " + placeText(placingSource, path) +
                           (outer.empty() ? "" : "; " + outer));
    const size_t first = plan_.objects.size();
    source_ = prefab.source;
    space_ = space;
    open.push_back(canonical);
    const json& objects = (*plan_.docs[prefab.doc])["objects"];
    for (size_t k = 0; k < objects.size(); ++k) readObject(k, objects[k], open);
    open.pop_back();

    // The prefab's parents lie inside it; its one root is what the entry places.
    std::optional<size_t> root;
    // Ids are looked up in each object's own space, so this has to run while the root is still in
    // the prefab's. The overrides below also need the parent indexes it sets.
    resolveParents(first);
    for (size_t k = first; k < plan_.objects.size(); ++k) {
        ScenePlan::Object& o = plan_.objects[k];
        // Objects deeper inside a nested prefab keep that prefab's space and are passed over, but
        // its root was moved into this space and counts like any other object here.
        if (o.space != space || o.parent) continue;
        if (root) {
            source_ = prefab.source;
            space_ = space;
            where_ = {};
            fail("/objects", "a prefab has one root object; " + ScenePlan::describe(plan_.objects[*root]) + " and " +
                                 ScenePlan::describe(o) + " have no parent");
        } else
            root = k;
    }
    // A missing root is a fault of the prefab file, so it is told there; the placing entry's state
    // comes back right after.
    source_ = prefab.source;
    space_ = space;
    where_ = {};
    if (!root) fail("/objects", "a prefab has one root object; this one has none");
    space_ = placingSpace;
    source_ = placingSource;
    where_ = placingWhere;

    // The children already point at the root by index, so changing its id and space does not cut
    // them off. With the placing source and path, a later fault in its parent is told at the entry
    // that gave it.
    ScenePlan::Object& r = plan_.objects[*root];
    r.space = placingSpace;
    r.id = entry.id;
    r.source = placingSource;
    r.path = path;
    if (j.contains("name")) r.name = entry.name;
    addId(r, *root);
    where_.object = ScenePlan::describe(r) + " (prefab " + name + ")";
    readHeader(r, j, path);
    if (j.contains("fields"))
        for (auto& [k, v] : j["fields"].items())
            override(*root, first, k, v, path + "/fields/" + JsonLines::pointerKey(k));
    where_ = {};
}

std::pair<fs::path, fs::path> SceneChecker::Impl::findPrefab(const std::string& at, const std::string& name) {
    if (auto it = prefabFiles_.find(name); it != prefabFiles_.end()) return it->second;
    const fs::path rel = fs::path(name).lexically_normal();
    // Normalizing first lets `a/../b.json` through as `b.json`, while `a/../../b.json` becomes
    // `../b.json` and is refused.
    if (name.empty() || rel.is_absolute() || (!rel.empty() && *rel.begin() == ".."))
        fail(at,
             "prefab \"" + name + "\" is refused: prefab paths are relative to the scene folders and stay inside them");
    // With the file in the second of three folders, only the first folder's path stays in the
    // absent list. If no folder has it, the list is cut back to this length before failing.
    const size_t absentBefore = plan_.absent.size();
    for (auto& r : roots_) {
        fs::path p = r / name;
        std::error_code ec;
        if (fs::exists(p, ec)) return prefabFiles_[name] = {p, confined(at, "prefab", name, p)};
        plan_.absent.push_back(p);
    }
    plan_.absent.resize(absentBefore);
    std::string folders;
    for (auto& r : roots_) folders += (folders.empty() ? "" : ", ") + r.string();
    fail(at, "no prefab " + name + " in the scene folders (" + folders + ")");
}

SceneChecker::Impl::Prefab SceneChecker::Impl::loadPrefab(const std::string& at, const fs::path& file,
                                                          const fs::path& canonical,
                                                          const std::vector<fs::path>& open) {
    // Keyed by canonical path, so two names for one file share a document. A file is stored only
    // once its shape has passed the checks below.
    if (auto it = prefabs_.find(canonical); it != prefabs_.end()) return it->second;
    const size_t placingSource = source_;
    Prefab p;
    p.doc = readDocument(at, file, "prefab", open);
    // Relies on readDocument having appended this file's source last.
    p.source = plan_.sources.size() - 1;
    source_ = p.source;
    const Where placingWhere = where_;
    where_ = {};
    const json& doc = *plan_.docs[p.doc];
    if (!doc.is_object() || !doc.contains("objects"))
        fail("", "a prefab file holds one object {\"objects\": [...]}, found " + shownValue(doc));
    for (auto& [k, v] : doc.items())
        if (k != "objects")
            fail("/" + JsonLines::pointerKey(k), "unknown key `" + k + "` (a prefab file holds \"objects\")");
    if (!doc["objects"].is_array())
        fail("/objects", "expected an array of objects, found " + shownValue(doc["objects"]));
    source_ = placingSource;
    where_ = placingWhere;
    prefabs_[canonical] = p;
    return p;
}

void SceneChecker::Impl::override(size_t root, size_t first, const std::string& key, const json& v,
                                  const std::string& path) {
    where_.field = "fields \"" + key + "\"";
    // The object path ends at the first single colon ("Brev::Type" keeps its double one).
    size_t colon = std::string::npos;
    // In `Arm:Brev::Type.size` the colon at 3 stands alone and ends the path. In `Brev::Type.size`
    // the pair at 4 and 5 is stepped over, no colon is found, and the key means the root.
    for (size_t c = 0; c < key.size(); ++c)
        if (key[c] == ':') {
            if (c + 1 < key.size() && key[c + 1] == ':')
                ++c;
            else if (c > 0 && key[c - 1] == ':')
                continue;
            else {
                colon = c;
                break;
            }
        }
    const std::string objectPath = colon == std::string::npos ? "" : key.substr(0, colon);
    const std::string member = colon == std::string::npos ? key : key.substr(colon + 1);
    // The last dot splits the member, so a type name may hold dots but a field name may not. A dot
    // at either end would leave one of them empty.
    const size_t dot = member.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
        fail(path, "expected \"Type.field\" or \"Child/Grandchild:Type.field\"");
    size_t at = root;
    try {
        // `Child/Grandchild` has 16 characters: s goes 0, 6, 17 and the loop ends after two names.
        // The `<=` makes a trailing slash, or a key starting with its colon, look up an empty name
        // instead of being ignored.
        for (size_t s = 0; colon != std::string::npos && s <= objectPath.size();) {
            size_t next = std::min(objectPath.find('/', s), objectPath.size());
            std::vector<size_t> children;
            // This placement's objects, nested prefabs included, run from `first` to the end of
            // the plan, because nothing after the entry has been read yet.
            for (size_t k = first; k < plan_.objects.size(); ++k)
                if (plan_.objects[k].parentIndex == at) children.push_back(k);
            at = plan_.childNamed(children, at, objectPath.substr(s, next - s));
            s = next + 1;
        }
    } catch (const SceneValueError& e) {
        fail(path, e.what());
    }
    const std::string typeName = member.substr(0, dot), fieldName = member.substr(dot + 1);
    ScenePlan::Object& target = plan_.objects[at];
    // The name must match the component's own type exactly, not a base type; of several with that
    // type, the first takes the override.
    auto comp = std::find_if(target.components.begin(), target.components.end(),
                             [&](const ScenePlan::Component& c) { return c.type->name == typeName; });
    if (comp == target.components.end()) fail(path, ScenePlan::describe(target) + " has no " + typeName + " component");
    const FieldInfo* f = comp->type->findField(fieldName);
    if (!f) fail(path, typeName + " has no field `" + fieldName + "`");
    // One value is kept per field. An outer prefab's overrides are applied after those of the
    // prefabs nested in it, so the outermost one wins.
    std::erase_if(comp->values, [&](const ScenePlan::Value& old) { return old.field == f; });
    // The value is kept as a pointer into the placing document, with the placing entry's space and
    // source rather than the prefab's.
    comp->values.push_back({f, &v, space_, source_, path});
}

}  // namespace skipper
