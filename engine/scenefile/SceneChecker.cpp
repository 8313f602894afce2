#include "engine/scenefile/SceneChecker.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/FieldCodecs.h"
#include "engine/scenefile/PlanReadContext.h"
#include "engine/scenefile/SceneText.h"
#include "engine/scenefile/SceneValueError.h"

namespace skipper {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Bounds of one load, so a hostile or broken file ends in a message instead of exhausting the
// machine (SceneText bounds each file). The shipped scenes stay far below each of them.
constexpr size_t kMaxFiles = 256;                // files read, includes and prefabs
constexpr std::uintmax_t kMaxBytes = 16u << 20;  // bytes of those files together
constexpr size_t kMaxObjects = 20000;            // objects, every prefab copy counted
constexpr size_t kMaxFileDepth = 32;             // files included or placed within one another
constexpr size_t kMaxHierarchy = 1000;           // parents above an object

const TypeInfo& transformType() { return TypeRegistry::ensure<Transform>(); }

// Where in the document a fault is, in words.
struct Where {
    std::string object;  // "object 3 \"Panel\"", or "object at index 2" before its id is known
    const TypeInfo* type = nullptr;
    std::string field;

    std::string describe() const {
        std::string s = object;
        if (type) s += (s.empty() ? "" : ", ") + type->name;
        if (!field.empty()) s += (type ? "." : s.empty() ? "" : ", ") + field;
        return s;
    }
};

bool within(const fs::path& path, const fs::path& root) {
    const fs::path rel = path.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

fs::path canonicalOf(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::absolute(p, ec).lexically_normal() : c;
}

}  // namespace

struct SceneChecker::Impl {
    Impl(ScenePlan& plan, std::vector<fs::path> roots) : plan_(plan) {
        for (auto& r : roots) roots_.push_back(canonicalOf(r));
    }

    // Reads one document (a file or an included one): its includes first, then its objects.
    void addDocument(const json& doc, size_t source, const fs::path& folder, std::vector<fs::path>& open) {
        source_ = source;
        where_ = {};
        if (!doc.is_object()) fail("", "a scene file holds one object {\"objects\": [...]}, found " + shownValue(doc));
        for (auto& [k, v] : doc.items())
            if (k != "objects" && k != "include")
                fail("/" + JsonLines::pointerKey(k),
                     "unknown key `" + k + "` (a scene file holds \"include\" and \"objects\")");
        if (doc.contains("include")) {
            const json& inc = doc["include"];
            if (!inc.is_array()) fail("/include", "expected a list of file names, found " + shownValue(inc));
            for (size_t i = 0; i < inc.size(); ++i) {
                std::string at = "/include/" + std::to_string(i);
                if (!inc[i].is_string()) fail(at, "expected a file name, found " + shownValue(inc[i]));
                const std::string& name = inc[i].get_ref<const std::string&>();
                fs::path path = folder / name;
                fs::path canonical = confined(at, "include", name, path);
                if (std::find(open.begin(), open.end(), canonical) != open.end())
                    fail(at, path.string() + " includes itself");
                size_t sub = readDocument(at, path, "included file", open);
                open.push_back(canonical);
                addDocument(*plan_.docs[sub], plan_.sources.size() - 1, path.parent_path(), open);
                open.pop_back();
                source_ = source;
                where_ = {};
            }
        }
        if (!doc.contains("objects")) return;
        const json& objects = doc["objects"];
        if (!objects.is_array()) fail("/objects", "expected an array of objects, found " + shownValue(objects));
        for (size_t i = 0; i < objects.size(); ++i) readObject(i, objects[i], open);
    }

    // After every document: parents and field values, which may point across files.
    void finish() {
        resolveParents(0);
        checkHierarchy();
        plan_.children.assign(plan_.objects.size(), {});
        for (size_t i = 0; i < plan_.objects.size(); ++i)
            if (auto p = plan_.objects[i].parentIndex) plan_.children[*p].push_back(i);
        PlanReadContext reader(plan_, nullptr);
        for (size_t i = 0; i < plan_.objects.size(); ++i) checkFields(reader, i);
    }

    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        const ScenePlan::Source& src = plan_.sources.at(source_);
        int line = src.lines.lineOf(path);
        std::string where = where_.describe();
        const std::string& placed = plan_.spaces.at(space_);
        throw SceneLoadError(src.name + (line ? ":" + std::to_string(line) : "") + ": " +
                             (where.empty() ? "" : where + ": ") + what + (placed.empty() ? "" : " (" + placed + ")"));
    }

    std::string placeText(size_t source, const std::string& path) const {
        const ScenePlan::Source& src = plan_.sources.at(source);
        int line = src.lines.lineOf(path);
        return src.name + (line ? ":" + std::to_string(line) : "");
    }

    // The canonical path of a file a document names; refused outside the scene folders.
    fs::path confined(const std::string& at, const char* what, const std::string& name, const fs::path& path) const {
        if (fs::path(name).is_absolute())
            fail(at, std::string(what) + " \"" + name + "\" is refused: paths are relative to the scene folders");
        fs::path canonical = canonicalOf(path);
        for (auto& r : roots_)
            if (within(canonical, r)) return canonical;
        std::string folders;
        for (auto& r : roots_) folders += (folders.empty() ? "" : ", ") + r.string();
        fail(at, std::string(what) + " \"" + name + "\" is refused: " + canonical.string() +
                     " lies outside the scene folders (" + folders + ")");
    }

    // Reads and parses a file into the plan's documents (and sources); returns the document's index.
    size_t readDocument(const std::string& at, const fs::path& path, const char* what,
                        const std::vector<fs::path>& open) {
        if (++filesRead_ > kMaxFiles)
            fail(at, "more than " + std::to_string(kMaxFiles) + " files read for one scene (includes and prefabs)");
        if (open.size() >= kMaxFileDepth)
            fail(at, "files included or placed more than " + std::to_string(kMaxFileDepth) + " deep");
        std::string text;
        try {
            text = SceneText::read(path, what);
        } catch (const SceneLoadError& e) {
            fail(at, e.what());
        }
        if ((bytesRead_ += text.size()) > kMaxBytes)
            fail(at, "more than " + std::to_string(kMaxBytes >> 20) +
                         " MiB of files read for one scene (includes and prefabs)");
        json sub = SceneText::parse(text, path.string());
        plan_.sources.push_back({path.string(), JsonLines(text)});
        plan_.docs.push_back(std::make_unique<json>(std::move(sub)));
        return plan_.docs.size() - 1;
    }

    void readObject(size_t i, const json& j, std::vector<fs::path>& open) {
        if (plan_.objects.size() >= kMaxObjects)
            fail("/objects/" + std::to_string(i),
                 "more than " + std::to_string(kMaxObjects) + " objects in one scene (prefab copies counted)");
        if (j.is_object() && j.contains("prefab")) return placePrefab(i, j, open);
        ScenePlan::Object& o = plan_.objects.emplace_back();
        o.path = "/objects/" + std::to_string(i);
        o.source = source_;
        o.space = space_;
        where_ = {"object at index " + std::to_string(i), nullptr, ""};
        if (!j.is_object()) fail(o.path, "expected an object {\"id\": ..., \"name\": ...}, found " + shownValue(j));
        static const std::set<std::string> keys{"id", "name", "tag", "active", "parent", "transform", "components"};
        for (auto& [k, v] : j.items())
            if (!keys.count(k)) fail(o.path + "/" + JsonLines::pointerKey(k), "unknown key `" + k + "`");
        if (j.contains("name")) {
            if (!j["name"].is_string()) field(o.path, "name", [&] { wrongKind("a string", j["name"]); });
            o.name = j["name"].get<std::string>();
        }
        readId(o, j);
        if (!j.contains("name")) fail(o.path, "the object has no \"name\"");
        readHeader(o, j, o.path);
        if (j.contains("components")) {
            const json& cs = j["components"];
            if (!cs.is_array()) field(o.path, "components", [&] { wrongKind("an array of components", cs); });
            for (size_t c = 0; c < cs.size(); ++c) readComponent(plan_.objects.size() - 1, c, cs[c]);
        }
        where_ = {};
    }

    void readId(ScenePlan::Object& o, const json& j) {
        if (!j.contains("id")) fail(o.path, "the object has no \"id\"");
        field(o.path, "id", [&] {
            if (!j["id"].is_number_integer()) wrongKind("a whole number", j["id"]);
            o.id = wholeValue(j["id"], LLONG_MIN, LLONG_MAX);
        });
        where_.object = ScenePlan::describe(o);
        addId(o, plan_.objects.size() - 1);
    }

    void addId(const ScenePlan::Object& o, size_t index) {
        if (auto [it, fresh] = plan_.byId.emplace(std::pair{o.space, o.id}, index); !fresh) {
            const auto& other = plan_.objects[it->second];
            where_.field = "id";
            std::string elsewhere = other.source == o.source ? "" : " in " + plan_.sources[other.source].name;
            fail(o.path + "/id",
                 "duplicate id " + std::to_string(o.id) + " (also object \"" + other.name + "\"" + elsewhere + ")");
        }
    }

    // Tag, active flag, parent and transform: given by an object, or by a prefab's placing.
    void readHeader(ScenePlan::Object& o, const json& j, const std::string& path) {
        if (j.contains("tag"))
            field(path, "tag", [&] {
                if (!j["tag"].is_string()) wrongKind("a string", j["tag"]);
                o.tag = j["tag"].get<std::string>();
            });
        if (j.contains("active"))
            field(path, "active", [&] {
                if (!j["active"].is_boolean()) wrongKind("true or false", j["active"]);
                o.active = j["active"].get<bool>();
            });
        if (j.contains("parent") && !j["parent"].is_null())
            field(path, "parent", [&] {
                const json& p = j["parent"];
                long long id = 0;
                if (p.is_string() && ScenePlan::splitPath(p.get_ref<const std::string&>(), id, o.parentPath))
                    o.parent = id;
                else if (p.is_number_integer())
                    o.parent = wholeValue(p, LLONG_MIN, LLONG_MAX);
                else
                    wrongKind("an object id, \"id/Child/...\" or null", p);
            });
        if (j.contains("transform")) readTransform(o, j["transform"], path);
    }

    void readTransform(ScenePlan::Object& o, const json& t, const std::string& objPath) {
        std::string path = objPath + "/transform";
        if (!t.is_object())
            field(objPath, "transform", [&] { wrongKind("{\"position\", \"rotation\", \"scale\"}", t); });
        for (auto& [k, v] : t.items()) {
            glm::vec3* target = k == "position"   ? &o.position
                                : k == "rotation" ? &o.rotation
                                : k == "scale"    ? &o.scale
                                                  : nullptr;
            where_.field = "transform." + k;
            if (!target)
                fail(path + "/" + JsonLines::pointerKey(k), "unknown key `" + k + "` (position, rotation, scale)");
            try {
                auto n = numberList(v, 3, "[x, y, z]");
                *target = {n[0], n[1], n[2]};
            } catch (const SceneValueError& e) {
                fail(path + "/" + k, e.what());
            }
        }
        where_.field.clear();
    }

    void readComponent(size_t object, size_t index, const json& j) {
        const std::string path = plan_.objects[object].path + "/components/" + std::to_string(index);
        if (!j.is_object())
            fail(path, "expected a component {\"type\": ..., \"fields\": {...}}, found " + shownValue(j));
        for (auto& [k, v] : j.items())
            if (k != "type" && k != "enabled" && k != "fields")
                fail(path + "/" + JsonLines::pointerKey(k), "unknown key `" + k + "` in a component");
        if (!j.contains("type") || !j["type"].is_string()) fail(path, "the component has no \"type\" name");
        std::string name = j["type"].get<std::string>();
        const TypeInfo* t = TypeRegistry::find(name);
        if (!t || !t->isComponent) fail(path + "/type", "unknown component type \"" + name + "\"");
        if (t == &transformType())
            fail(path + "/type", "every object has its Transform already; give it as \"transform\"");
        if (!t->factory) fail(path + "/type", "component type " + name + " cannot be created from a scene file");
        ScenePlan::Component c;
        c.type = t;
        c.path = path;
        where_.type = t;
        if (j.contains("enabled")) {
            if (!j["enabled"].is_boolean()) {
                where_.field = "enabled";
                fail(path + "/enabled", "expected true or false, found " + shownValue(j["enabled"]));
            }
            if (!t->isA(TypeRegistry::ensure<Behaviour>())) {
                where_.field = "enabled";
                fail(path + "/enabled", name + " has no enabled flag");
            }
            c.enabled = j["enabled"].get<bool>();
        }
        if (j.contains("fields") && !j["fields"].is_object())
            fail(path + "/fields", "expected an object of field values, found " + shownValue(j["fields"]));
        if (j.contains("fields"))
            for (auto& [k, v] : j["fields"].items()) {
                const FieldInfo* f = t->findField(k);
                if (!f) {
                    where_.field = k;
                    fail(path + "/fields/" + JsonLines::pointerKey(k), t->name + " has no field `" + k + "`");
                }
                c.values.push_back({f, &v, space_, source_, path + "/fields/" + JsonLines::pointerKey(k)});
            }
        where_.type = nullptr;
        where_.field.clear();
        plan_.objects[object].components.push_back(std::move(c));
    }

    // A prefab file, read once per load however often it is placed.
    struct Prefab {
        size_t doc = 0, source = 0;
    };

    // {"id": 4110, "prefab": "props/Bollard.json", "parent": 4100, "name": ..., "tag": ..., "active": ...,
    //  "transform": {...}, "fields": {"Type.field": v, "Child/Grandchild:Type.field": v}}
    void placePrefab(size_t i, const json& j, std::vector<fs::path>& open) {
        const std::string path = "/objects/" + std::to_string(i);
        where_ = {"object at index " + std::to_string(i), nullptr, ""};
        static const std::set<std::string> keys{"id",     "prefab", "name",      "tag",
                                                "active", "parent", "transform", "fields"};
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
        if (std::find(open.begin(), open.end(), canonical) != open.end())
            fail(path + "/prefab", "prefab " + name + " places itself");
        Prefab prefab = loadPrefab(path + "/prefab", file, canonical, open);

        const size_t placingSource = source_, placingSpace = space_;
        const Where placingWhere = where_;
        const size_t space = plan_.spaces.size();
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
        resolveParents(first);
        for (size_t k = first; k < plan_.objects.size(); ++k) {
            ScenePlan::Object& o = plan_.objects[k];
            if (o.space != space || o.parent) continue;
            if (root) {
                source_ = prefab.source;
                space_ = space;
                where_ = {};
                fail("/objects", "a prefab has one root object; " + ScenePlan::describe(plan_.objects[*root]) +
                                     " and " + ScenePlan::describe(o) + " have no parent");
            } else
                root = k;
        }
        source_ = prefab.source;
        space_ = space;
        where_ = {};
        if (!root) fail("/objects", "a prefab has one root object; this one has none");
        space_ = placingSpace;
        source_ = placingSource;
        where_ = placingWhere;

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

    // The file a prefab name stands for: the first scene folder that has it.
    std::pair<fs::path, fs::path> findPrefab(const std::string& at, const std::string& name) const {
        const fs::path rel = fs::path(name).lexically_normal();
        if (name.empty() || rel.is_absolute() || (!rel.empty() && *rel.begin() == ".."))
            fail(at, "prefab \"" + name +
                         "\" is refused: prefab paths are relative to the scene folders and stay inside them");
        for (auto& r : roots_) {
            fs::path p = r / name;
            std::error_code ec;
            if (fs::exists(p, ec)) return {p, confined(at, "prefab", name, p)};
        }
        std::string folders;
        for (auto& r : roots_) folders += (folders.empty() ? "" : ", ") + r.string();
        fail(at, "no prefab " + name + " in the scene folders (" + folders + ")");
    }

    Prefab loadPrefab(const std::string& at, const fs::path& file, const fs::path& canonical,
                      const std::vector<fs::path>& open) {
        if (auto it = prefabs_.find(canonical); it != prefabs_.end()) return it->second;
        const size_t placingSource = source_;
        Prefab p;
        p.doc = readDocument(at, file, "prefab", open);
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

    // "Type.field" on the prefab's root, or "Child/Grandchild:Type.field" on an object below it.
    void override(size_t root, size_t first, const std::string& key, const json& v, const std::string& path) {
        where_.field = "fields \"" + key + "\"";
        // The object path ends at the first single colon ("Brev::Type" keeps its double one).
        size_t colon = std::string::npos;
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
        const size_t dot = member.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
            fail(path, "expected \"Type.field\" or \"Child/Grandchild:Type.field\"");
        size_t at = root;
        try {
            for (size_t s = 0; colon != std::string::npos && s <= objectPath.size();) {
                size_t next = std::min(objectPath.find('/', s), objectPath.size());
                std::vector<size_t> children;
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
        auto comp = std::find_if(target.components.begin(), target.components.end(),
                                 [&](const ScenePlan::Component& c) { return c.type->name == typeName; });
        if (comp == target.components.end())
            fail(path, ScenePlan::describe(target) + " has no " + typeName + " component");
        const FieldInfo* f = comp->type->findField(fieldName);
        if (!f) fail(path, typeName + " has no field `" + fieldName + "`");
        std::erase_if(comp->values, [&](const ScenePlan::Value& old) { return old.field == f; });
        comp->values.push_back({f, &v, space_, source_, path});
    }

    // `childrenOf(i)`: the children of object i known so far, for parents given by a path.
    template <class ChildrenOf>
    void resolveParent(size_t i, ChildrenOf&& childrenOf) {
        ScenePlan::Object& o = plan_.objects[i];
        if (!o.parent || o.parentIndex) return;
        source_ = o.source;
        space_ = o.space;
        where_ = {ScenePlan::describe(o), nullptr, "parent"};
        auto it = plan_.byId.find({o.space, *o.parent});
        if (it == plan_.byId.end()) fail(o.path + "/parent", "no object with id " + std::to_string(*o.parent));
        size_t at = it->second;
        try {
            for (auto& n : o.parentPath) at = plan_.childNamed(childrenOf(at), at, n);
        } catch (const SceneValueError& e) {
            fail(o.path + "/parent", e.what());
        }
        o.parentIndex = at;
        where_ = {};
    }

    // Parents by id first, then those given by a path (in file order, so a path may pass through
    // an object that is itself placed by a path).
    void resolveParents(size_t first) {
        const size_t end = plan_.objects.size();
        for (size_t i = first; i < end; ++i)
            if (plan_.objects[i].parentPath.empty()) resolveParent(i, [](size_t) { return std::vector<size_t>{}; });
        std::vector<std::vector<size_t>> children(end - first);
        for (size_t i = first; i < end; ++i)
            if (auto p = plan_.objects[i].parentIndex; p && *p >= first) children[*p - first].push_back(i);
        for (size_t i = first; i < end; ++i) {
            if (plan_.objects[i].parentPath.empty()) continue;
            resolveParent(i, [&](size_t at) { return at >= first ? children[at - first] : std::vector<size_t>{}; });
            if (size_t p = *plan_.objects[i].parentIndex; p >= first) children[p - first].push_back(i);
        }
    }

    // No object is its own ancestor, and no chain of parents is deeper than the engine can walk.
    void checkHierarchy() {
        std::vector<size_t> depth(plan_.objects.size(), 0);  // 0: not yet known, else 1 + parents above
        std::vector<size_t> chain;
        for (size_t i = 0; i < plan_.objects.size(); ++i) {
            chain.clear();
            std::optional<size_t> at = i;
            while (at && !depth[*at]) {
                if (std::find(chain.begin(), chain.end(), *at) != chain.end() || chain.size() > kMaxHierarchy) {
                    const ScenePlan::Object& o = plan_.objects[i];
                    source_ = o.source;
                    space_ = o.space;
                    where_ = {ScenePlan::describe(o), nullptr, "parent"};
                    fail(o.path + "/parent",
                         chain.size() > kMaxHierarchy
                             ? "more than " + std::to_string(kMaxHierarchy) + " parents above the object"
                             : "the parents form a cycle");
                }
                chain.push_back(*at);
                at = plan_.objects[*at].parentIndex;
            }
            size_t d = at ? depth[*at] : 0;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) depth[*it] = ++d;
            if (d > kMaxHierarchy + 1) {
                const ScenePlan::Object& o = plan_.objects[i];
                source_ = o.source;
                space_ = o.space;
                where_ = {ScenePlan::describe(o), nullptr, "parent"};
                fail(o.path + "/parent", "more than " + std::to_string(kMaxHierarchy) + " parents above the object");
            }
        }
    }

    void checkFields(PlanReadContext& reader, size_t i) {
        ScenePlan::Object& o = plan_.objects[i];
        for (auto& c : o.components) {
            for (auto& v : c.values) {
                source_ = v.source;
                space_ = v.space;
                where_ = {ScenePlan::describe(o), c.type, v.field->name};
                try {
                    reader.setField(v.path, v.space, "");
                    FieldCodecs::read(*v.field, v.field->kind, *v.value, reader, nullptr, v.path);
                } catch (const SceneValueError& e) {
                    fail(v.path, e.what());
                } catch (const FieldValueFault& e) {
                    fail(e.path, e.message);
                } catch (const json::exception& e) {
                    fail(v.path, e.what());  // a codec that took a value for what it is not
                } catch (const std::invalid_argument& e) {
                    fail(v.path, e.what());
                }
            }
        }
        where_ = {};
        space_ = 0;
    }

    template <class F>
    void field(const std::string& objPath, const char* name, F&& f) {
        where_.field = name;
        try {
            f();
        } catch (const SceneValueError& e) {
            fail(objPath + "/" + name, e.what());
        }
        where_.field.clear();
    }

    ScenePlan& plan_;
    std::vector<fs::path> roots_;
    std::map<fs::path, Prefab> prefabs_;
    size_t filesRead_ = 0;
    std::uintmax_t bytesRead_ = 0;
    size_t source_ = 0, space_ = 0;
    Where where_;
};

SceneChecker::SceneChecker(ScenePlan& plan, std::vector<fs::path> roots)
    : impl_(std::make_unique<Impl>(plan, std::move(roots))) {}

SceneChecker::~SceneChecker() = default;

void SceneChecker::addDocument(const json& doc, size_t source, const fs::path& folder, std::vector<fs::path>& open) {
    impl_->addDocument(doc, source, folder, open);
}

void SceneChecker::finish() { impl_->finish(); }

fs::path SceneChecker::canonical(const fs::path& p) { return canonicalOf(p); }

}  // namespace skipper
