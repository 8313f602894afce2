#include "engine/scenefile/SceneReader.h"

#include <cfloat>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/SceneCodecs.h"
#include "engine/scenefile/SceneValueError.h"

namespace skipper {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A fault at a place of the document; the outermost catch turns it into one SceneLoadError.
struct Located {
    std::string path;
    std::string message;
};


[[noreturn]] void wrongKind(const char* wanted, const json& j) {
    throw SceneValueError(std::string("expected ") + wanted + ", found " + shownValue(j));
}

std::vector<float> numbers(const json& j, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) wrongKind(what, j);
    std::vector<float> v;
    for (auto& e : j) {
        if (!e.is_number()) wrongKind(what, j);
        v.push_back(floatValue(e));
    }
    return v;
}

long long idValue(const json& j) {
    if (j.is_number_integer()) return wholeValue(j, LLONG_MIN, LLONG_MAX);
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (d == std::floor(d) && std::fabs(d) < 1e15) return (long long)d;
    }
    wrongKind("an object id (a whole number) or null", j);
}

const TypeInfo& transformType() { return TypeRegistry::ensure<Transform>(); }

Component* findComponent(SceneObject& o, const std::function<bool(const TypeInfo&)>& pred) {
    for (auto& c : o.components())
        if (!c->destroyPending() && pred(c->typeInfo())) return c.get();
    return nullptr;
}

std::string refTypeName(std::type_index ref) {
    if (const TypeInfo* t = TypeRegistry::find(ref)) return t->name;
    return detail::prettyTypeName(ref.name());
}

class Reader final : public SceneReadContext {
public:
    Reader(const ScenePlan& plan, std::map<long long, Handle<SceneObject>>* built) : plan_(plan), built_(built) {}

    bool checking() const override { return built_ == nullptr; }

    Handle<SceneObject> object(const json& id) override {
        if (id.is_null()) return {};
        long long v = idValue(id);
        if (plan_.byId.count(v)) return built_ ? built_->at(v) : Handle<SceneObject>{};
        if (auto it = plan_.externals.find(v); it != plan_.externals.end()) return it->second;
        throw SceneValueError("no object with id " + std::to_string(v));
    }

    const TypeInfo& componentType(const std::string& name) override {
        const TypeInfo* t = TypeRegistry::find(name);
        if (!t || !t->isComponent) throw SceneValueError("unknown component type \"" + name + "\"");
        return *t;
    }

    bool objectHas(const json& id, const TypeInfo& type) override {
        return objectHasMatching(id, [&](const TypeInfo& t) { return t.isA(type); });
    }

    bool objectHasMatching(const json& id, const std::function<bool(const TypeInfo&)>& pred) {
        object(id);  // checks the id
        if (id.is_null()) return false;
        long long v = idValue(id);
        if (auto it = plan_.byId.find(v); it != plan_.byId.end()) {
            if (pred(transformType())) return true;
            for (auto& c : plan_.objects[it->second].components)
                if (pred(*c.type)) return true;
            return false;
        }
        SceneObject* o = plan_.externals.at(v).get();
        return o && findComponent(*o, pred);
    }

    // One value of a field (or an array element) into `out` (null while checking).
    void decode(const FieldInfo& f, FieldKind kind, const json& j, void* out, const std::string& path) {
        const bool write = !checking() && out;
        switch (kind) {
            case FieldKind::Bool:
                if (!j.is_boolean()) wrongKind("true or false", j);
                if (write) *static_cast<bool*>(out) = j.get<bool>();
                return;
            case FieldKind::Int: {
                if (!j.is_number_integer()) wrongKind("a whole number", j);
                const int v = int(wholeValue(j, INT_MIN, INT_MAX));
                if (write) *static_cast<int*>(out) = v;
                return;
            }
            case FieldKind::Float: {
                if (!j.is_number()) wrongKind("a number", j);
                const float v = floatValue(j);  // checked while checking too, so the error has its place
                if (write) *static_cast<float*>(out) = v;
                return;
            }
            case FieldKind::String:
                if (!j.is_string()) wrongKind("a string", j);
                if (write) *static_cast<std::string*>(out) = j.get<std::string>();
                return;
            case FieldKind::Vec2: {
                auto v = numbers(j, 2, "[x, y]");
                if (write) *static_cast<glm::vec2*>(out) = {v[0], v[1]};
                return;
            }
            case FieldKind::Vec3: {
                auto v = numbers(j, 3, "[x, y, z]");
                if (write) *static_cast<glm::vec3*>(out) = {v[0], v[1], v[2]};
                return;
            }
            case FieldKind::Quat: {
                auto v = numbers(j, 3, "Euler angles in degrees [x, y, z]");
                if (write) *static_cast<glm::quat*>(out) = Transform::quatFromEuler({v[0], v[1], v[2]});
                return;
            }
            case FieldKind::Color: {
                if (!j.is_array() || (j.size() != 3 && j.size() != 4)) wrongKind("a colour [r, g, b, a]", j);
                auto v = numbers(j, j.size(), "a colour [r, g, b, a]");
                if (write) *static_cast<Color*>(out) = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
                return;
            }
            case FieldKind::Rect: {
                auto v = numbers(j, 4, "a rectangle [x, y, width, height]");
                if (write) *static_cast<Rect*>(out) = {v[0], v[1], v[2], v[3]};
                return;
            }
            case FieldKind::Enum: {
                int index = -1;
                if (f.enumNames.empty()) {
                    if (!j.is_number_integer()) wrongKind("a whole number", j);
                    index = int(wholeValue(j, 0, INT_MAX));
                } else {
                    if (j.is_string())
                        for (size_t i = 0; i < f.enumNames.size(); ++i)
                            if (f.enumNames[i] == j.get<std::string>()) index = int(i);
                    if (index < 0) {
                        std::string names;
                        for (auto& n : f.enumNames) names += (names.empty() ? "" : ", ") + n;
                        throw SceneValueError("expected one of " + names + ", found " + shownValue(j));
                    }
                }
                if (write && f.enumSet) f.enumSet(out, index);
                return;
            }
            case FieldKind::ObjectRef: {
                Handle<SceneObject> h = object(j);
                if (write && !j.is_null()) *static_cast<Handle<SceneObject>*>(out) = h;
                if (write && j.is_null() && path != fieldPath_) static_cast<Handle<SceneObject>*>(out)->setLabel(elementLabel(path));
                return;
            }
            case FieldKind::ComponentRef:
                decodeComponentRef(f, j, out, path);
                return;
            case FieldKind::Custom: {
                const SceneCodecs::Codec* codec = SceneCodecs::find(f.valueType);
                if (!codec)
                    throw SceneValueError("scene files cannot read values of type " +
                                          std::string(detail::prettyTypeName(f.valueType.name())) + " (no codec registered)");
                codec->decode(j, *this, write ? out : nullptr);
                return;
            }
            case FieldKind::Array: {
                if (!j.is_array()) wrongKind("an array", j);
                if (write) f.arrayResize(out, j.size());
                for (size_t i = 0; i < j.size(); ++i) {
                    std::string at = path + "/" + std::to_string(i);
                    try {
                        decode(f, f.elementKind, j[i], write ? f.arrayElement(out, i) : nullptr, at);
                    } catch (const SceneValueError& e) {
                        throw Located{at, "element " + std::to_string(i) + ": " + e.what()};
                    }
                }
                return;
            }
        }
    }

    void decodeComponentRef(const FieldInfo& f, const json& j, void* out, const std::string& path) {
        auto* handle = static_cast<Handle<Object>*>(out);  // every Handle<T> has the same layout
        if (j.is_null()) {
            if (!checking() && out && path != fieldPath_) handle->setLabel(elementLabel(path));
            return;
        }
        json id = j;
        std::function<bool(const TypeInfo&)> pred = [&](const TypeInfo& t) { return t.isA(f.refType); };
        std::string wantedName = refTypeName(f.refType);
        if (j.is_object()) {
            for (auto& [k, v] : j.items())
                if (k != "object" && k != "component") throw SceneValueError("unknown key `" + k + "` in a component reference");
            if (!j.contains("object") || !j.contains("component") || !j["component"].is_string())
                wrongKind("{\"object\": id, \"component\": \"Type\"}", j);
            id = j["object"];
            const TypeInfo& named = componentType(j["component"].get<std::string>());
            if (!named.isA(f.refType)) throw SceneValueError(named.name + " is not a " + wantedName);
            pred = [&named](const TypeInfo& t) { return t.isA(named); };
            wantedName = named.name;
        } else if (!j.is_number()) {
            wrongKind("an object id, {\"object\": id, \"component\": \"Type\"} or null", j);
        }
        if (!objectHasMatching(id, pred))
            throw SceneValueError("object " + std::to_string(idValue(id)) + " has no " + wantedName);
        if (checking() || !out) return;
        Handle<SceneObject> o = object(id);
        *handle = Handle<Object>(findComponent(*o, pred));
    }

    std::string elementLabel(const std::string& path) const {
        return "element " + path.substr(path.rfind('/') + 1) + " of " + label_ + " is not set";
    }

    // What the current field is, for labels of unset array elements.
    void setField(const std::string& fieldPath, std::string label) {
        fieldPath_ = fieldPath;
        label_ = std::move(label);
    }

private:
    const ScenePlan& plan_;
    std::map<long long, Handle<SceneObject>>* built_;
    std::string fieldPath_, label_;
};

std::string pointerKey(const std::string& key) {
    std::string e;
    for (char c : key) e += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return e;
}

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

std::string objectText(const ScenePlan::Object& o) {
    return "object " + std::to_string(o.id) + (o.name.empty() ? "" : " \"" + o.name + "\"");
}

json parseText(const std::string& text, const std::string& source) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // nlohmann's message reads "[json.exception.parse_error.101] parse error at line L, column C: ..."
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw SceneLoadError(source + ":" + std::to_string(JsonLines::lineAtOffset(text, e.byte ? e.byte - 1 : 0)) +
                             ": invalid JSON: " + what);
    }
}

class Checker {
public:
    explicit Checker(ScenePlan& plan) : plan_(plan) {}

    // Reads one document (a file or an included one): its includes first, then its objects.
    void addDocument(const json& doc, size_t source, const fs::path& folder, std::vector<fs::path>& including) {
        source_ = source;
        where_ = {};
        if (!doc.is_object()) fail("", "a scene file holds one object {\"objects\": [...]}, found " + shownValue(doc));
        for (auto& [k, v] : doc.items())
            if (k != "objects" && k != "include") fail("/" + pointerKey(k), "unknown key `" + k + "` (a scene file holds \"include\" and \"objects\")");
        if (doc.contains("include")) {
            const json& inc = doc["include"];
            if (!inc.is_array()) fail("/include", "expected a list of file names, found " + shownValue(inc));
            for (size_t i = 0; i < inc.size(); ++i) {
                std::string at = "/include/" + std::to_string(i);
                if (!inc[i].is_string()) fail(at, "expected a file name, found " + shownValue(inc[i]));
                fs::path path = folder / inc[i].get<std::string>();
                std::error_code ec;
                fs::path canonical = fs::weakly_canonical(path, ec);
                if (std::find(including.begin(), including.end(), canonical) != including.end())
                    fail(at, path.string() + " includes itself");
                std::ifstream in(path, std::ios::binary);
                if (!in) fail(at, "cannot read included file " + path.string());
                std::stringstream ss;
                ss << in.rdbuf();
                std::string text = ss.str();
                json sub = parseText(text, path.string());
                plan_.sources.push_back({path.string(), JsonLines(text)});
                including.push_back(canonical);
                addDocument(sub, plan_.sources.size() - 1, path.parent_path(), including);
                including.pop_back();
                source_ = source;
            }
        }
        if (!doc.contains("objects")) return;
        const json& objects = doc["objects"];
        if (!objects.is_array()) fail("/objects", "expected an array of objects, found " + shownValue(objects));
        for (size_t i = 0; i < objects.size(); ++i) readObject(i, objects[i]);
    }

    // After every document: parents and field values, which may point across files.
    void finish() {
        for (size_t i = 0; i < plan_.objects.size(); ++i) checkParent(i);
        Reader reader(plan_, nullptr);
        for (size_t i = 0; i < plan_.objects.size(); ++i) checkFields(reader, i);
    }

private:
    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        const ScenePlan::Source& src = plan_.sources.at(source_);
        int line = src.lines.lineOf(path);
        std::string where = where_.describe();
        throw SceneLoadError(src.name + (line ? ":" + std::to_string(line) : "") + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    void readObject(size_t i, const json& j) {
        ScenePlan::Object& o = plan_.objects.emplace_back();
        o.path = "/objects/" + std::to_string(i);
        o.source = source_;
        o.doc = j;
        where_ = {"object at index " + std::to_string(i), nullptr, ""};
        if (!j.is_object()) fail(o.path, "expected an object {\"id\": ..., \"name\": ...}, found " + shownValue(j));
        static const std::set<std::string> keys{"id", "name", "tag", "active", "parent", "transform", "components"};
        for (auto& [k, v] : j.items())
            if (!keys.count(k)) fail(o.path + "/" + pointerKey(k), "unknown key `" + k + "`");
        if (j.contains("name")) {
            if (!j["name"].is_string()) field(o.path, "name", [&] { wrongKind("a string", j["name"]); });
            o.name = j["name"].get<std::string>();
        }
        if (!j.contains("id")) fail(o.path, "the object has no \"id\"");
        field(o.path, "id", [&] {
            if (!j["id"].is_number_integer()) wrongKind("a whole number", j["id"]);
            o.id = wholeValue(j["id"], LLONG_MIN, LLONG_MAX);
        });
        where_.object = objectText(o);
        if (!j.contains("name")) fail(o.path, "the object has no \"name\"");
        if (auto [it, fresh] = plan_.byId.emplace(o.id, plan_.objects.size() - 1); !fresh) {
            const auto& other = plan_.objects[it->second];
            where_.field = "id";
            std::string elsewhere = other.source == o.source ? "" : " in " + plan_.sources[other.source].name;
            fail(o.path + "/id", "duplicate id " + std::to_string(o.id) + " (also object \"" + other.name + "\"" + elsewhere + ")");
        }
        if (j.contains("tag"))
            field(o.path, "tag", [&] {
                if (!j["tag"].is_string()) wrongKind("a string", j["tag"]);
                o.tag = j["tag"].get<std::string>();
            });
        if (j.contains("active"))
            field(o.path, "active", [&] {
                if (!j["active"].is_boolean()) wrongKind("true or false", j["active"]);
                o.active = j["active"].get<bool>();
            });
        if (j.contains("parent") && !j["parent"].is_null())
            field(o.path, "parent", [&] {
                if (!j["parent"].is_number_integer()) wrongKind("an object id or null", j["parent"]);
                o.parent = wholeValue(j["parent"], LLONG_MIN, LLONG_MAX);
            });
        if (j.contains("transform")) readTransform(o, j["transform"]);
        if (j.contains("components")) {
            const json& cs = j["components"];
            if (!cs.is_array()) field(o.path, "components", [&] { wrongKind("an array of components", cs); });
            for (size_t c = 0; c < cs.size(); ++c) readComponent(o, c, cs[c]);
        }
        where_ = {};
    }

    void readTransform(ScenePlan::Object& o, const json& t) {
        std::string path = o.path + "/transform";
        if (!t.is_object()) field(o.path, "transform", [&] { wrongKind("{\"position\", \"rotation\", \"scale\"}", t); });
        for (auto& [k, v] : t.items()) {
            glm::vec3* target = k == "position" ? &o.position : k == "rotation" ? &o.rotation : k == "scale" ? &o.scale : nullptr;
            where_.field = "transform." + k;
            if (!target) fail(path + "/" + pointerKey(k), "unknown key `" + k + "` (position, rotation, scale)");
            try {
                auto n = numbers(v, 3, "[x, y, z]");
                *target = {n[0], n[1], n[2]};
            } catch (const SceneValueError& e) {
                fail(path + "/" + k, e.what());
            }
        }
        where_.field.clear();
    }

    void readComponent(ScenePlan::Object& o, size_t index, const json& j) {
        std::string path = o.path + "/components/" + std::to_string(index);
        if (!j.is_object()) fail(path, "expected a component {\"type\": ..., \"fields\": {...}}, found " + shownValue(j));
        for (auto& [k, v] : j.items())
            if (k != "type" && k != "enabled" && k != "fields") fail(path + "/" + pointerKey(k), "unknown key `" + k + "` in a component");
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
            if (!t->isA(TypeRegistry::ensure<Behaviour>())) {
                where_.field = "enabled";
                fail(path + "/enabled", name + " has no enabled flag");
            }
            c.enabled = j["enabled"].get<bool>();
        }
        if (j.contains("fields") && !j["fields"].is_object()) fail(path + "/fields", "expected an object of field values, found " + shownValue(j["fields"]));
        if (j.contains("fields"))
            for (auto& [k, v] : j["fields"].items())
                if (!t->findField(k)) {
                    where_.field = k;
                    fail(path + "/fields/" + pointerKey(k), t->name + " has no field `" + k + "`");
                }
        where_.type = nullptr;
        where_.field.clear();
        o.components.push_back(c);
    }

    void checkParent(size_t i) {
        ScenePlan::Object& o = plan_.objects[i];
        if (!o.parent) return;
        source_ = o.source;
        where_ = {objectText(o), nullptr, "parent"};
        if (!plan_.byId.count(*o.parent)) fail(o.path + "/parent", "no object with id " + std::to_string(*o.parent));
        // Walk up: a chain that comes back to this object is a cycle.
        std::set<long long> seen{o.id};
        for (auto p = o.parent; p; p = plan_.objects[plan_.byId.at(*p)].parent)
            if (!seen.insert(*p).second) fail(o.path + "/parent", "the parents form a cycle");
        where_ = {};
    }

    void checkFields(Reader& reader, size_t i) {
        ScenePlan::Object& o = plan_.objects[i];
        source_ = o.source;
        const json cs = o.doc.value("components", json::array());
        for (size_t c = 0; c < o.components.size(); ++c) {
            const json fields = cs[c].value("fields", json::object());
            const TypeInfo& t = *o.components[c].type;
            for (auto& [k, v] : fields.items()) {
                where_ = {objectText(o), &t, k};
                std::string path = o.components[c].path + "/fields/" + pointerKey(k);
                const FieldInfo& f = *t.findField(k);
                try {
                    reader.setField(path, "");
                    reader.decode(f, f.kind, v, nullptr, path);
                } catch (const SceneValueError& e) {
                    fail(path, e.what());
                } catch (const Located& e) {
                    fail(e.path, e.message);
                }
            }
        }
        where_ = {};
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
    size_t source_ = 0;
    Where where_;
};

}  // namespace

std::shared_ptr<const ScenePlan> SceneReader::parse(const std::string& text, const std::string& source) {
    json doc = parseText(text, source);
    auto plan = std::make_shared<ScenePlan>();
    plan->sources.push_back({source, JsonLines(text)});
    Checker checker(*plan);
    std::error_code ec;
    std::vector<fs::path> including{fs::weakly_canonical(fs::path(source), ec)};
    checker.addDocument(doc, 0, fs::path(source).parent_path(), including);
    checker.finish();
    return plan;
}

std::shared_ptr<const ScenePlan> SceneReader::check(json doc, std::string source, JsonLines lines,
                                                    std::map<long long, Handle<SceneObject>> externals) {
    auto plan = std::make_shared<ScenePlan>();
    plan->sources.push_back({std::move(source), std::move(lines)});
    plan->externals = std::move(externals);
    Checker checker(*plan);
    std::vector<fs::path> including;
    checker.addDocument(doc, 0, {}, including);
    checker.finish();
    return plan;
}

std::vector<Handle<SceneObject>> SceneReader::build(const ScenePlan& plan, Handle<SceneObject> parent) {
    std::vector<Handle<SceneObject>> made, roots;
    Engine::beginBatch();
    try {
        std::map<long long, Handle<SceneObject>> built;
        for (auto& o : plan.objects) {
            auto h = SceneObject::create(o.name);
            h->setTag(o.tag);
            h->transform().setLocalPosition(o.position);
            h->transform().setLocalEulerAngles(o.rotation);
            h->transform().setLocalScale(o.scale);
            built[o.id] = h;
            made.push_back(h);
        }
        for (auto& o : plan.objects) {
            if (o.parent) built[o.id]->setParent(built[*o.parent], false);
            else {
                if (parent) built[o.id]->setParent(parent, false);
                roots.push_back(built[o.id]);
            }
        }
        // Every component first, so references between them find their targets.
        std::vector<std::vector<Component*>> comps(plan.objects.size());
        for (size_t i = 0; i < plan.objects.size(); ++i) {
            for (auto& c : plan.objects[i].components) {
                Component* comp = built[plan.objects[i].id]->addComponent(*c.type);
                if (auto* b = dynamic_cast<Behaviour*>(comp)) b->setEnabled(c.enabled);
                comps[i].push_back(comp);
            }
        }
        Reader reader(plan, &built);
        for (size_t i = 0; i < plan.objects.size(); ++i) {
            const json cs = plan.objects[i].doc.value("components", json::array());
            for (size_t c = 0; c < comps[i].size(); ++c) {
                Component* comp = comps[i][c];
                const json fields = cs[c].value("fields", json::object());
                for (auto& [k, v] : fields.items()) {
                    const FieldInfo& f = *comp->typeInfo().findField(k);
                    std::string path = plan.objects[i].components[c].path + "/fields/" + pointerKey(k);
                    reader.setField(path, "field `" + k + "` of " + comp->typeInfo().name + " on '" + plan.objects[i].name + "'");
                    reader.decode(f, f.kind, v, f.address(comp), path);
                }
            }
        }
        for (auto& o : plan.objects) built[o.id]->setActive(o.active);
    } catch (const std::exception& e) {
        for (auto& h : made) SceneObject::destroy(h);
        Engine::flushDestroyed();
        Engine::endBatch();
        throw SceneLoadError(plan.sources.at(0).name + ": " + e.what());
    } catch (const Located& e) {
        for (auto& h : made) SceneObject::destroy(h);
        Engine::flushDestroyed();
        Engine::endBatch();
        throw SceneLoadError(plan.sources.at(0).name + ": " + e.message);
    }
    Engine::endBatch();
    return roots;
}

std::string shownValue(const nlohmann::json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

long long wholeValue(const nlohmann::json& j, long long lo, long long hi) {
    if (!j.is_number_integer()) throw SceneValueError("expected a whole number, found " + shownValue(j));
    // Unsigned values above the signed range would wrap to negative ones.
    const bool huge = j.is_number_unsigned() && j.get<unsigned long long>() > (unsigned long long)LLONG_MAX;
    const long long v = huge ? LLONG_MAX : j.get<long long>();
    if (huge || v < lo || v > hi)
        throw SceneValueError("the number " + shownValue(j) + " is out of range (" + std::to_string(lo) + " to " +
                              std::to_string(hi) + ")");
    return v;
}

float floatValue(const nlohmann::json& j) {
    if (!j.is_number()) throw SceneValueError("expected a number, found " + shownValue(j));
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
        throw SceneValueError("the number " + shownValue(j) + " is out of range for a float");
    return float(d);
}

}  // namespace skipper
