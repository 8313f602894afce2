#include "engine/scenefile/SceneWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/SceneCodecs.h"
#include "engine/scenefile/SceneValueError.h"

namespace skipper {

using nlohmann::json;

namespace {
json vec(std::initializer_list<float> v) {
    json a = json::array();
    for (float f : v) a.push_back(SceneWriter::number(f));
    return a;
}
}  // namespace

json SceneWriter::number(float v) {
    // JSON has no NaN or infinity: a file holding null there would not load again.
    if (!std::isfinite(v)) throw SceneValueError("cannot write the number " + std::to_string(v) + " (not finite)");
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr = 0;
    double d = std::strtod(buf, nullptr);
    if (d == std::floor(d) && std::fabs(d) < 1e9) return (long long)d;
    return d;
}

json SceneWriter::idOf(const Handle<SceneObject>& h) {
    const SceneObject* o = h.get();
    if (!o || o->destroyPending()) return nullptr;
    if (auto it = ids_.find(o); it != ids_.end()) return it->second;
    if (!keepOutside_) return nullptr;
    if (auto it = externalIds_.find(o); it != externalIds_.end()) return it->second;
    // Outside ids come after every written one (all of which are numbered before any field).
    long long id = nextId_++;
    externalIds_[o] = id;
    externals_[id] = h;
    return id;
}

json SceneWriter::write(const std::vector<SceneObject*>& roots) {
    std::vector<const SceneObject*> order;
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
    j["transform"] = {{"position", vec({p.x, p.y, p.z})}, {"rotation", vec({e.x, e.y, e.z})}, {"scale", vec({s.x, s.y, s.z})}};
    json comps = json::array();
    for (auto& c : o.components()) {
        if (c.get() == &o.transform() || c->destroyPending()) continue;
        json cj;
        cj["type"] = c->typeInfo().name;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        json fields = json::object();
        for (const FieldInfo* f : c->typeInfo().allFields()) {
            bool skip = false;
            json v = encode(*f, f->kind, f->address(c.get()), skip);
            if (!skip) fields[f->name] = std::move(v);
        }
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    return j;
}

json SceneWriter::encode(const FieldInfo& f, FieldKind kind, const void* v, bool& skip) {
    switch (kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(v);
        case FieldKind::Int: return *static_cast<const int*>(v);
        case FieldKind::Float: return number(*static_cast<const float*>(v));
        case FieldKind::String: return *static_cast<const std::string*>(v);
        case FieldKind::Vec2: {
            auto& a = *static_cast<const glm::vec2*>(v);
            return vec({a.x, a.y});
        }
        case FieldKind::Vec3: {
            auto& a = *static_cast<const glm::vec3*>(v);
            return vec({a.x, a.y, a.z});
        }
        case FieldKind::Quat: {
            glm::vec3 e = Transform::eulerFromQuat(*static_cast<const glm::quat*>(v));
            return vec({e.x, e.y, e.z});
        }
        case FieldKind::Color: {
            auto& c = *static_cast<const Color*>(v);
            return vec({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Rect: {
            auto& r = *static_cast<const Rect*>(v);
            return vec({r.x, r.y, r.width, r.height});
        }
        case FieldKind::Enum: {
            int i = f.enumGet ? f.enumGet(v) : 0;
            if (i >= 0 && size_t(i) < f.enumNames.size()) return f.enumNames[size_t(i)];
            return i;
        }
        case FieldKind::ObjectRef: return idOf(*static_cast<const Handle<SceneObject>*>(v));
        case FieldKind::ComponentRef: {
            auto* c = dynamic_cast<Component*>(static_cast<const Handle<Object>*>(v)->get());
            if (!c || c->destroyPending()) return nullptr;
            json id = idOf(c->object());
            if (id.is_null()) return nullptr;
            for (auto& other : c->owner().components())
                if (!other->destroyPending() && other->typeInfo().isA(f.refType))
                    return other.get() == c ? id : json{{"object", id}, {"component", c->typeInfo().name}};
            return json{{"object", id}, {"component", c->typeInfo().name}};
        }
        case FieldKind::Custom: {
            const SceneCodecs::Codec* codec = SceneCodecs::find(f.valueType);
            if (!codec) {
                skip = true;  // nothing can read it back; the field keeps its default on load
                return nullptr;
            }
            return codec->encode(v, *this);
        }
        case FieldKind::Array: {
            json a = json::array();
            void* arr = const_cast<void*>(v);
            for (size_t i = 0, n = f.arraySize(arr); i < n; ++i) {
                bool s = false;
                json e = encode(f, f.elementKind, f.arrayElement(arr, i), s);
                if (s) {
                    skip = true;
                    return nullptr;
                }
                a.push_back(std::move(e));
            }
            if (f.elementKind == FieldKind::Custom && !SceneCodecs::find(f.valueType)) skip = true;
            return a;
        }
    }
    return nullptr;
}

}  // namespace skipper
