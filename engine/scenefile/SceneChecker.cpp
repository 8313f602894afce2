/*
 * Turns parsed scene documents into a ScenePlan and refuses the first fault it meets with a
 * SceneLoadError that says where it is. addDocument walks a document and its includes, appending
 * objects and components but leaving references and field values unread; finish then resolves
 * parents and runs the field values through the codecs, since a reference may name an object that
 * comes later. The members source_, space_ and where_ describe the spot being checked, and fail
 * builds its message from them, so they must be current before anything can fail.
 */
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
#include "engine/scenefile/SceneCheckerImpl.h"
#include "engine/scenefile/ScenePlanCache.h"
#include "engine/scenefile/SceneText.h"
#include "engine/scenefile/SceneValueError.h"

namespace skipper {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Bounds of one load, so a hostile or broken file ends in a message instead of exhausting the
// machine (SceneText bounds each file). The shipped scenes stay far below each of them.
constexpr size_t kMaxFiles = 256;                // files read, includes and prefabs
// 16 << 20 is 16777216 bytes; readDocument shifts it back by 20 to print 16 MiB.
constexpr std::uintmax_t kMaxBytes = 16u << 20;  // bytes of those files together
constexpr size_t kMaxObjects = 20000;            // objects, every prefab copy counted
constexpr size_t kMaxFileDepth = 32;             // files included or placed within one another
constexpr size_t kMaxHierarchy = 1000;           // parents above an object

const TypeInfo& transformType() { return TypeRegistry::ensure<Transform>(); }

// Compares whole path parts, not characters: against the root /a/b, /a/b/c gives "c" and passes,
// while /a/bc gives "../bc" and fails. The root itself gives "." and passes. The test is purely
// textual, so both paths must be canonical already.
bool within(const fs::path& path, const fs::path& root) {
    const fs::path rel = path.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// weakly_canonical resolves links in the part of the path that exists and keeps the rest, so a
// missing file still gets a comparable path and is reported later, when it is read. If resolving
// fails, the path is only tidied as text.
fs::path canonicalOf(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::absolute(p, ec).lexically_normal() : c;
}

}  // namespace

SceneChecker::Impl::Impl(ScenePlan& plan, std::vector<fs::path> roots) : plan_(plan) {
    for (auto& r : roots) roots_.push_back(canonicalOf(r));
}

// `open` is the chain of files being read at this moment, in canonical form. It grows and shrinks
// around the recursion, so it detects a file that reaches itself without objecting to two includes
// that stand side by side. `source` must already be an entry of plan_.sources, because fail looks
// it up.
void SceneChecker::Impl::addDocument(const json& doc, size_t source, const fs::path& folder,
                                     std::vector<fs::path>& open) {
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
            // Names are relative to the folder of the including file, not to a scene root.
            fs::path path = folder / name;
            fs::path canonical = confined(at, "include", name, path);
            if (std::find(open.begin(), open.end(), canonical) != open.end())
                fail(at, path.string() + " includes itself");
            size_t sub = readDocument(at, path, "included file", open);
            open.push_back(canonical);
            // The returned index counts docs, while the matching source is the one readDocument
            // has just pushed, hence the last. The document is held by pointer, so the reference
            // stays valid when nested includes make docs grow.
            addDocument(*plan_.docs[sub], plan_.sources.size() - 1, path.parent_path(), open);
            open.pop_back();
            // The recursion leaves source_ on the included file; without this, later errors here
            // would show that file's name and lines.
            source_ = source;
            where_ = {};
        }
    }
    if (!doc.contains("objects")) return;
    const json& objects = doc["objects"];
    if (!objects.is_array()) fail("/objects", "expected an array of objects, found " + shownValue(objects));
    for (size_t i = 0; i < objects.size(); ++i) readObject(i, objects[i], open);
}

namespace {
struct ComponentLimit {
    std::string typeName, what;
    size_t most;
};
// A static inside the function exists from its first use, so limits can be registered at any point
// of start-up. The list is shared by all checkers.
std::vector<ComponentLimit>& componentLimits() {
    static std::vector<ComponentLimit> limits;
    return limits;
}
}  // namespace

void SceneChecker::limitComponents(const std::string& typeName, const std::string& what, size_t most) {
    // One limit per type name: registering it again replaces the wording and the number.
    for (ComponentLimit& l : componentLimits())
        if (l.typeName == typeName) {
            l = {typeName, what, most};
            return;
        }
    componentLimits().push_back({typeName, what, most});
}

// Before any value is read: bodies and colliders cost their memory whatever their fields say.
void SceneChecker::Impl::checkCounts() {
    for (const ComponentLimit& limit : componentLimits()) {
        const TypeInfo* type = TypeRegistry::find(limit.typeName);
        // A limit may name a type that is not registered; there is nothing to count then.
        if (!type) continue;
        size_t count = 0;
        for (const ScenePlan::Object& o : plan_.objects)
            for (const ScenePlan::Component& c : o.components)
                if (c.type->isA(*type) && ++count > limit.most) {
                    source_ = o.source;
                    space_ = o.space;
                    where_ = {ScenePlan::describe(o), c.type, ""};
                    fail(c.path, "more than " + std::to_string(limit.most) + " " + limit.what +
                                     " in one scene (prefab copies counted)");
                }
    }
}

// The order matters. Parents must be resolved before the hierarchy can be walked, and the child
// lists must exist before the fields are read, since a reference such as "7/Arm" follows them.
void SceneChecker::Impl::finish() {
    checkCounts();
    resolveParents(0);
    checkHierarchy();
    plan_.children.assign(plan_.objects.size(), {});
    // Indices are visited in ascending order, so siblings stand in the order in which they entered
    // the plan.
    for (size_t i = 0; i < plan_.objects.size(); ++i)
        if (auto p = plan_.objects[i].parentIndex) plan_.children[*p].push_back(i);
    // The null second argument puts the reader in checking mode. One reader serves all objects, so
    // the amounts codecs spend add up over the whole scene.
    PlanReadContext reader(plan_, nullptr);
    for (size_t i = 0; i < plan_.objects.size(); ++i) checkFields(reader, i);
}

// Always throws. A message reads "name:12: where: what (placement)", and parts that are unknown or
// empty are left out along with their punctuation. A path with no value of its own, such as that
// of a missing key, takes the line of the nearest enclosing value.
void SceneChecker::Impl::fail(const std::string& path, const std::string& what) const {
    const ScenePlan::Source& src = plan_.sources.at(source_);
    int line = src.lines.lineOf(path);
    std::string where = where_.describe();
    const std::string& placed = plan_.spaces.at(space_);
    throw SceneLoadError(src.name + (line ? ":" + std::to_string(line) : "") + ": " +
                         (where.empty() ? "" : where + ": ") + what + (placed.empty() ? "" : " (" + placed + ")"));
}

std::string SceneChecker::Impl::placeText(size_t source, const std::string& path) const {
    const ScenePlan::Source& src = plan_.sources.at(source);
    int line = src.lines.lineOf(path);
    return src.name + (line ? ":" + std::to_string(line) : "");
}

// Returns the canonical path, which is also the form kept in `open`. "../x.json" is accepted from
// a subfolder of a root but refused from the root itself, unless another root holds the result.
fs::path SceneChecker::Impl::confined(const std::string& at, const char* what, const std::string& name,
                                      const fs::path& path) const {
    if (fs::path(name).is_absolute())
        fail(at, std::string(what) + " \"" + name + "\" is refused: paths are relative to the scene folders");
    // Links and ".." are resolved before the comparison; otherwise a path could look as if it lay
    // inside a root and lead out of it.
    fs::path canonical = canonicalOf(path);
    for (auto& r : roots_)
        if (within(canonical, r)) return canonical;
    std::string folders;
    for (auto& r : roots_) folders += (folders.empty() ? "" : ", ") + r.string();
    fail(at, std::string(what) + " \"" + name + "\" is refused: " + canonical.string() +
                 " lies outside the scene folders (" + folders + ")");
}

// Appends one entry each to sources and docs and returns the index in docs. Limits and read errors
// are reported at `at`, the place in the file that asked for this one.
size_t SceneChecker::Impl::readDocument(const std::string& at, const fs::path& path, const char* what,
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
    // The total is tested before parsing, so a file that exceeds it costs no parse.
    if ((bytesRead_ += text.size()) > kMaxBytes)
        fail(at, "more than " + std::to_string(kMaxBytes >> 20) +
                     " MiB of files read for one scene (includes and prefabs)");
    // Parsing stands outside the try block, so its errors are not wrapped with the place of the
    // include. It also has to come before JsonLines, which expects text that has parsed.
    json sub = SceneText::parse(text, path.string());
    plan_.sources.push_back({path.string(), JsonLines(text), true, text.size(), ScenePlanCache::hashOf(text)});
    plan_.docs.push_back(std::make_unique<json>(std::move(sub)));
    return plan_.docs.size() - 1;
}

void SceneChecker::Impl::readObject(size_t i, const json& j, std::vector<fs::path>& open) {
    if (plan_.objects.size() >= kMaxObjects)
        fail("/objects/" + std::to_string(i),
             "more than " + std::to_string(kMaxObjects) + " objects in one scene (prefab copies counted)");
    if (j.is_object() && j.contains("prefab")) return placePrefab(i, j, open);
    // The reference stays valid only while nothing else is appended to plan_.objects; the steps
    // below add components, not objects.
    ScenePlan::Object& o = plan_.objects.emplace_back();
    o.path = "/objects/" + std::to_string(i);
    o.source = source_;
    o.space = space_;
    // Until the id is known, errors can name the object only by its index; readId replaces this
    // with describe(o).
    where_ = {"object at index " + std::to_string(i), nullptr, ""};
    if (!j.is_object()) fail(o.path, "expected an object {\"id\": ..., \"name\": ...}, found " + shownValue(j));
    static const std::set<std::string> keys{"id", "name", "tag", "active", "parent", "transform", "components"};
    for (auto& [k, v] : j.items())
        if (!keys.count(k)) fail(o.path + "/" + JsonLines::pointerKey(k), "unknown key `" + k + "`");
    // The name is read ahead of the id so that it is already in place when readId describes the
    // object. That it is missing is reported only after the id has been read.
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

void SceneChecker::Impl::readId(ScenePlan::Object& o, const json& j) {
    if (!j.contains("id")) fail(o.path, "the object has no \"id\"");
    field(o.path, "id", [&] {
        // Stricter than a reference: 3.0 is refused as an object's own id, though PlanReadContext
        // accepts it where an id is referred to.
        if (!j["id"].is_number_integer()) wrongKind("a whole number", j["id"]);
        o.id = wholeValue(j["id"], LLONG_MIN, LLONG_MAX);
    });
    where_.object = ScenePlan::describe(o);
    addId(o, plan_.objects.size() - 1);
}

void SceneChecker::Impl::addId(const ScenePlan::Object& o, size_t index) {
    // Ids are unique per space, so 5 may occur once in each of two spaces. On a clash emplace
    // keeps the first entry, which the message then names.
    if (auto [it, fresh] = plan_.byId.emplace(std::pair{o.space, o.id}, index); !fresh) {
        const auto& other = plan_.objects[it->second];
        where_.field = "id";
        std::string elsewhere = other.source == o.source ? "" : " in " + plan_.sources[other.source].name;
        fail(o.path + "/id",
             "duplicate id " + std::to_string(o.id) + " (also object \"" + other.name + "\"" + elsewhere + ")");
    }
}

// Keys that are absent leave `o` untouched, so a header can be laid over values that are already
// set. `path` is where this header stands in the file and is passed separately from o.path.
void SceneChecker::Impl::readHeader(ScenePlan::Object& o, const json& j, const std::string& path) {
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
            // "7/Arm" stores parent 7 and the path [Arm]; a plain 7 stores the parent and leaves
            // the path empty. Neither is looked up yet, because the parent may come later;
            // resolveParents does that.
            if (p.is_string() && ScenePlan::splitPath(p.get_ref<const std::string&>(), id, o.parentPath))
                o.parent = id;
            else if (p.is_number_integer())
                o.parent = wholeValue(p, LLONG_MIN, LLONG_MAX);
            else
                wrongKind("an object id, \"id/Child/...\" or null", p);
        });
    if (j.contains("transform")) readTransform(o, j["transform"], path);
}

void SceneChecker::Impl::readTransform(ScenePlan::Object& o, const json& t, const std::string& objPath) {
    std::string path = objPath + "/transform";
    if (!t.is_object()) field(objPath, "transform", [&] { wrongKind("{\"position\", \"rotation\", \"scale\"}", t); });
    for (auto& [k, v] : t.items()) {
        // Each of the three keys is optional, and one that is not given keeps the value `o`
        // already has.
        glm::vec3* target = k == "position"   ? &o.position
                            : k == "rotation" ? &o.rotation
                            : k == "scale"    ? &o.scale
                                              : nullptr;
        where_.field = "transform." + k;
        if (!target) fail(path + "/" + JsonLines::pointerKey(k), "unknown key `" + k + "` (position, rotation, scale)");
        try {
            auto n = numberList(v, 3, "[x, y, z]");
            *target = {n[0], n[1], n[2]};
        } catch (const SceneValueError& e) {
            fail(path + "/" + k, e.what());
        }
    }
    // Left set, the field name would turn up in errors about the object's later parts.
    where_.field.clear();
}

// Checks the shape of a component and that its type and field names exist, but not the field
// values: those wait for checkFields. The component joins the object only once all of this has
// passed.
void SceneChecker::Impl::readComponent(size_t object, size_t index, const json& j) {
    const std::string path = plan_.objects[object].path + "/components/" + std::to_string(index);
    if (!j.is_object()) fail(path, "expected a component {\"type\": ..., \"fields\": {...}}, found " + shownValue(j));
    for (auto& [k, v] : j.items())
        if (k != "type" && k != "enabled" && k != "fields")
            fail(path + "/" + JsonLines::pointerKey(k), "unknown key `" + k + "` in a component");
    if (!j.contains("type") || !j["type"].is_string()) fail(path, "the component has no \"type\" name");
    std::string name = j["type"].get<std::string>();
    const TypeInfo* t = TypeRegistry::find(name);
    if (!t || !t->isComponent) fail(path + "/type", "unknown component type \"" + name + "\"");
    if (t == &transformType()) fail(path + "/type", "every object has its Transform already; give it as \"transform\"");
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
        // Only types derived from Behaviour carry the flag, so even "enabled": true is refused on
        // others.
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
            // The plan keeps a pointer to the value inside the parsed document, so that document
            // must outlive the plan's use of it. Space and source are stored per value because
            // checkFields takes them from here, not from the object.
            c.values.push_back({f, &v, space_, source_, path + "/fields/" + JsonLines::pointerKey(k)});
        }
    // Cleared so that an error in the next component, before its type is known, does not name this
    // one.
    where_.type = nullptr;
    where_.field.clear();
    plan_.objects[object].components.push_back(std::move(c));
}

// Works on the objects from `first` to the end in three steps: parents given by plain id, child
// lists built from those, then parents given by a path, which need the lists to follow names.
// Lists are indexed relative to `first`: with first = 10, object 12 under object 11 goes into
// children[1].
void SceneChecker::Impl::resolveParents(size_t first) {
    const size_t end = plan_.objects.size();
    for (size_t i = first; i < end; ++i)
        if (plan_.objects[i].parentPath.empty()) resolveParent(i, [](size_t) { return std::vector<size_t>{}; });
    std::vector<std::vector<size_t>> children(end - first);
    for (size_t i = first; i < end; ++i)
        if (auto p = plan_.objects[i].parentIndex; p && *p >= first) children[*p - first].push_back(i);
    for (size_t i = first; i < end; ++i) {
        if (plan_.objects[i].parentPath.empty()) continue;
        resolveParent(i, [&](size_t at) { return at >= first ? children[at - first] : std::vector<size_t>{}; });
        // An object attached by a path becomes a child at once, so a path resolved after it can
        // lead through it.
        if (size_t p = *plan_.objects[i].parentIndex; p >= first) children[p - first].push_back(i);
    }
}

// Climbs from each object until it meets a known depth or a root, then fills in depths on the way
// back, so a stretch of parents is climbed only once. For C under B under A, starting at C, the
// chain is [C, B, A] and the depths become A 1, B 2, C 3.
void SceneChecker::Impl::checkHierarchy() {
    std::vector<size_t> depth(plan_.objects.size(), 0);  // 0: not yet known, else 1 + parents above
    std::vector<size_t> chain;
    for (size_t i = 0; i < plan_.objects.size(); ++i) {
        chain.clear();
        std::optional<size_t> at = i;
        while (at && !depth[*at]) {
            // With A under B and B under A, the chain [A, B] meets A again and fails; without this
            // test the climb would not end. The length limit also keeps the search through the
            // chain short.
            if (std::find(chain.begin(), chain.end(), *at) != chain.end() || chain.size() > kMaxHierarchy) {
                const ScenePlan::Object& o = plan_.objects[i];
                source_ = o.source;
                space_ = o.space;
                where_ = {ScenePlan::describe(o), nullptr, "parent"};
                fail(o.path + "/parent", chain.size() > kMaxHierarchy ? "more than " + std::to_string(kMaxHierarchy) +
                                                                            " parents above the object"
                                                                      : "the parents form a cycle");
            }
            chain.push_back(*at);
            at = plan_.objects[*at].parentIndex;
        }
        size_t d = at ? depth[*at] : 0;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) depth[*it] = ++d;
        // The loop above sees only the newly climbed part: 600 new objects on top of a known depth
        // of 600 pass it and are caught here. Depth counts the object itself, so 1000 parents give
        // 1001, which is still allowed.
        if (d > kMaxHierarchy + 1) {
            const ScenePlan::Object& o = plan_.objects[i];
            source_ = o.source;
            space_ = o.space;
            where_ = {ScenePlan::describe(o), nullptr, "parent"};
            fail(o.path + "/parent", "more than " + std::to_string(kMaxHierarchy) + " parents above the object");
        }
    }
}

// Runs each value through its codec with a null output, which checks it without storing anything,
// and turns what the codec throws into a load error at the value's place.
void SceneChecker::Impl::checkFields(PlanReadContext& reader, size_t i) {
    ScenePlan::Object& o = plan_.objects[i];
    for (auto& c : o.components) {
        for (auto& v : c.values) {
            source_ = v.source;
            space_ = v.space;
            where_ = {ScenePlan::describe(o), c.type, v.field->name};
            try {
                // Must come before the read: ids inside the value are looked up in the space given
                // here. The reader keeps the address of v.path, which the plan owns.
                reader.setField(v.path, v.space);
                FieldCodecs::read(*v.field, v.field->kind, *v.value, reader, nullptr, v.path);
            } catch (const SceneValueError& e) {
                fail(v.path, e.what());
            } catch (const FieldValueFault& e) {
                // A fault in an array element brings its own path, so the message gets the
                // element's line and not the field's.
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

SceneChecker::SceneChecker(ScenePlan& plan, std::vector<fs::path> roots)
    : impl_(std::make_unique<Impl>(plan, std::move(roots))) {}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
SceneChecker::~SceneChecker() = default;

void SceneChecker::addDocument(const json& doc, size_t source, const fs::path& folder, std::vector<fs::path>& open) {
    impl_->addDocument(doc, source, folder, open);
}

// Call it after the last addDocument: parents and references are looked up among the objects
// gathered by then.
void SceneChecker::finish() { impl_->finish(); }

// Gives callers the same form that addDocument compares against, so the paths they put into `open`
// match.
fs::path SceneChecker::canonical(const fs::path& p) { return canonicalOf(p); }

}  // namespace skipper
