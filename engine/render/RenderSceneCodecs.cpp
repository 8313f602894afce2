// How meshes, materials and render targets are written in scene files (see scenes/README.md).
#include <climits>
#include <map>
#include <set>


#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/scenefile/SceneFile.h"

namespace skipper {

namespace {
using nlohmann::json;
using MeshPtr = std::shared_ptr<const Mesh>;
using MaterialPtr = std::shared_ptr<Material>;
using TargetPtr = std::shared_ptr<RenderTarget>;


std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

float number(const json& j, const std::string& key) {
    if (!j.is_number()) throw SceneValueError("`" + key + "` expects a number, found " + shownValue(j));
    return j.get<float>();
}

int whole(const json& j, const std::string& key, long long lo = INT_MIN, long long hi = INT_MAX) {
    if (!j.is_number_integer()) throw SceneValueError("`" + key + "` expects a whole number, found " + shownValue(j));
    const long long v = j.is_number_unsigned() && j.get<unsigned long long>() > (unsigned long long)LLONG_MAX
                            ? LLONG_MAX
                            : j.get<long long>();
    if (v < lo || v > hi)
        throw SceneValueError("`" + key + "` must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
                              ", found " + shownValue(j));
    return int(v);
}

// Mesh detail a scene may ask for: enough for any shape, small enough that a typo cannot exhaust memory.
constexpr int kMaxSegments = 512;
constexpr int kMaxCells = 1024;

bool flag(const json& j, const std::string& key) {
    if (!j.is_boolean()) throw SceneValueError("`" + key + "` expects true or false, found " + shownValue(j));
    return j.get<bool>();
}

std::vector<float> numbers(const json& j, const std::string& key, size_t min, size_t max, const char* form) {
    if (!j.is_array() || j.size() < min || j.size() > max)
        throw SceneValueError("`" + key + "` expects " + form + ", found " + shownValue(j));
    std::vector<float> v;
    for (auto& e : j) {
        if (!e.is_number()) throw SceneValueError("`" + key + "` expects " + form + ", found " + shownValue(j));
        v.push_back(e.get<float>());
    }
    return v;
}

glm::vec4 colour(const json& j, const std::string& key) {
    auto v = numbers(j, key, 3, 4, "a colour [r, g, b, a]");
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

json colourJson(const glm::vec4& c) { return json::array({c.r, c.g, c.b, c.a}); }
json colourJson(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

// ---- meshes ----

const std::map<Mesh::Kind, std::vector<std::string>>& meshKeys() {
    using K = Mesh::Kind;
    static const std::map<K, std::vector<std::string>> keys{
        {K::Box, {"size"}},
        {K::Cylinder, {"radius", "height", "segments"}},
        {K::Plane, {"size", "cells"}},
        {K::Wedge, {"size"}},
        {K::Ferry, {"length", "beam", "freeboard", "draft"}},
        {K::Car, {"style", "paint", "wheels"}},
        {K::Wheel, {"radius", "width", "segments"}},
        {K::Quay, {"size"}},
        {K::Bollard, {"height", "radius"}},
        {K::Lighthouse, {"height"}},
        {K::Cone, {"radius", "height", "segments"}},
        {K::Tree, {"height"}},
    };
    return keys;
}

std::vector<std::string> shapeNames() {
    std::vector<std::string> n;
    for (auto& [kind, keys] : meshKeys()) n.push_back(Mesh::kindName(kind));
    return n;
}

CarStyle carStyle(const json& j) {
    static const CarStyle styles[] = {CarStyle::Sedan, CarStyle::Hatchback, CarStyle::Suv, CarStyle::Pickup, CarStyle::Van};
    std::vector<std::string> names;
    for (CarStyle s : styles) {
        names.push_back(MeshFactory::carStyleName(s));
        if (j.is_string() && j.get<std::string>() == names.back()) return s;
    }
    throw SceneValueError("`style` expects one of " + joined(names) + ", found " + shownValue(j));
}

Mesh::Shape readShape(const json& j) {
    std::string kindName;
    if (j.is_string()) {
        kindName = j.get<std::string>();
    } else if (j.is_object() && j.contains("shape") && j["shape"].is_string()) {
        kindName = j["shape"].get<std::string>();
    } else {
        throw SceneValueError("expected a mesh: a shape name or {\"shape\": name, ...parameters}, found " + shownValue(j));
    }
    const auto kind = Mesh::kindFromName(kindName);
    if (!kind) throw SceneValueError("unknown mesh shape \"" + kindName + "\" (shapes: " + joined(shapeNames()) + ")");
    Mesh::Shape s = Mesh::Shape::defaults(*kind);
    if (!j.is_object()) return s;

    const auto& allowed = meshKeys().at(*kind);
    for (auto& [key, v] : j.items()) {
        if (key == "shape") continue;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            throw SceneValueError("a " + kindName + " mesh has no parameter `" + key + "` (it takes " + joined(allowed) + ")");
        if (key == "size") {
            if (*kind == Mesh::Kind::Plane) {
                auto n = numbers(v, key, 2, 2, "[x, z]");
                s.size = {n[0], 0.0f, n[1]};
            } else {
                auto n = numbers(v, key, 3, 3, "[x, y, z]");
                s.size = {n[0], n[1], n[2]};
            }
        } else if (key == "cells") {
            if (!v.is_array() || v.size() != 2)
                throw SceneValueError("`cells` expects two whole numbers [x, z], found " + shownValue(v));
            s.cells = {whole(v[0], "cells", 1, kMaxCells), whole(v[1], "cells", 1, kMaxCells)};
        } else if (key == "radius") s.radius = number(v, key);
        else if (key == "height") s.height = number(v, key);
        else if (key == "width") s.width = number(v, key);
        else if (key == "segments") s.segments = whole(v, key, 3, kMaxSegments);
        else if (key == "length") s.ferry.length = number(v, key);
        else if (key == "beam") s.ferry.beam = number(v, key);
        else if (key == "freeboard") s.ferry.freeboard = number(v, key);
        else if (key == "draft") s.ferry.draft = number(v, key);
        else if (key == "style") s.style = carStyle(v);
        else if (key == "paint") s.paint = colour(v, key);
        else if (key == "wheels") s.wheels = flag(v, key);
    }
    return s;
}

json writeShape(const Mesh::Shape& s) {
    json j{{"shape", Mesh::kindName(s.kind)}};
    for (const std::string& key : meshKeys().at(s.kind)) {
        if (key == "size") j[key] = s.kind == Mesh::Kind::Plane ? json::array({s.size.x, s.size.z})
                                                                 : json::array({s.size.x, s.size.y, s.size.z});
        else if (key == "cells") j[key] = json::array({s.cells.x, s.cells.y});
        else if (key == "radius") j[key] = s.radius;
        else if (key == "height") j[key] = s.height;
        else if (key == "width") j[key] = s.width;
        else if (key == "segments") j[key] = s.segments;
        else if (key == "length") j[key] = s.ferry.length;
        else if (key == "beam") j[key] = s.ferry.beam;
        else if (key == "freeboard") j[key] = s.ferry.freeboard;
        else if (key == "draft") j[key] = s.ferry.draft;
        else if (key == "style") j[key] = MeshFactory::carStyleName(s.style);
        else if (key == "paint") j[key] = colourJson(s.paint);
        else if (key == "wheels") j[key] = s.wheels;
    }
    return j;
}

MeshPtr readMesh(const json& j, SceneReadContext&) {
    if (j.is_null()) return nullptr;
    const Mesh::Shape shape = readShape(j);
    try {
        // Made while checking too: the sizes are only known to be good once the shape is built.
        return Mesh::procedural(shape);
    } catch (const std::invalid_argument& e) {
        throw SceneValueError(e.what());
    }
}

json writeMesh(const MeshPtr& m, SceneWriteContext&) {
    if (!m || !m->shape()) return nullptr;  // a mesh made in code has no name to write
    return writeShape(*m->shape());
}

// ---- materials ----

MaterialPtr readMaterial(const json& j, SceneReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name.empty()) throw SceneValueError("a material name cannot be empty");
        return ctx.checking() ? nullptr : Material::named(name);
    }
    if (!j.is_object())
        throw SceneValueError("expected a material: a palette name or {\"name\", \"color\", \"lit\", \"transparent\", \"order\"}, found " +
                              shownValue(j));
    Material m;  // every key left out takes its default, so a definition says all there is
    for (auto& [key, v] : j.items()) {
        if (key == "name") {
            if (!v.is_string() || v.get<std::string>().empty())
                throw SceneValueError("`name` expects a material name, found " + shownValue(v));
            m.name = v.get<std::string>();
        } else if (key == "color") {
            glm::vec4 c = colour(v, key);
            m.color = {c.r, c.g, c.b, c.a};
        } else if (key == "lit") m.lit = flag(v, key);
        else if (key == "transparent") m.transparent = flag(v, key);
        else if (key == "order") m.order = whole(v, key);
        else throw SceneValueError("a material has no key `" + key + "` (name, color, lit, transparent, order)");
    }
    if (ctx.checking()) return nullptr;
    MaterialPtr out = m.name.empty() ? std::make_shared<Material>() : Material::named(m.name);
    *out = m;
    out->defined = true;
    return out;
}

json writeMaterial(const MaterialPtr& m, SceneWriteContext&) {
    if (!m) return nullptr;
    // A placeholder nobody defined is written by name only, so it stays a reference.
    if (!m->name.empty() && !m->defined) return m->name;
    json j = json::object();
    if (!m->name.empty()) j["name"] = m->name;
    j["color"] = colourJson(m->color);
    j["lit"] = m->lit;
    j["transparent"] = m->transparent;
    j["order"] = m->order;
    return j;
}

// ---- render targets ----

TargetPtr readTarget(const json& j, SceneReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) throw SceneValueError("expected a render target {\"width\", \"height\", \"name\"} or null, found " + shownValue(j));
    int width = 0, height = 0;
    std::string name;
    for (auto& [key, v] : j.items()) {
        if (key == "width") width = whole(v, key);
        else if (key == "height") height = whole(v, key);
        else if (key == "name") {
            if (!v.is_string()) throw SceneValueError("`name` expects a string, found " + shownValue(v));
            name = v.get<std::string>();
        } else throw SceneValueError("a render target has no key `" + key + "` (width, height, name)");
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw SceneValueError("a render target needs a width and height of 1..16384, found " + shownValue(j));
    if (ctx.checking()) return nullptr;
    // Cameras that name the same target of the same size draw into one picture.
    if (auto same = RenderTarget::findNamed(name); same && same->width() == width && same->height() == height) return same;
    return RenderTarget::create(width, height, name);
}

json writeTarget(const TargetPtr& t, SceneWriteContext&) {
    if (!t) return nullptr;
    json j{{"width", t->width()}, {"height", t->height()}};
    if (!t->name().empty()) j["name"] = t->name();
    return j;
}

[[maybe_unused]] const bool kRegistered = [] {
    SceneFile::registerCodec<MeshPtr>("mesh", readMesh, writeMesh);
    SceneFile::registerCodec<MaterialPtr>("material", readMaterial, writeMaterial);
    SceneFile::registerCodec<TargetPtr>("render target", readTarget, writeTarget);
    return true;
}();
}  // namespace

}  // namespace skipper
