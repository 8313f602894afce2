// How meshes, materials and render targets are written in scene files (see scenes/README.md).
#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RegisterRender.h"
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
    return floatValue(j);
}

int whole(const json& j, const std::string& key, long long lo = INT_MIN, long long hi = INT_MAX) {
    // Goes by how the number is written: 3 passes, while 3.0 is a float to the parser and is
    // refused.
    if (!j.is_number_integer()) throw SceneValueError("`" + key + "` expects a whole number, found " + shownValue(j));
    // An unsigned value too large for long long would turn negative when converted:
    // 18446744073709551615 would read as -1. It is capped at LLONG_MAX instead, so the range check
    // sees it as too large.
    const long long v = j.is_number_unsigned() && j.get<unsigned long long>() > (unsigned long long)LLONG_MAX
                            ? LLONG_MAX
                            : j.get<long long>();
    if (v < lo || v > hi)
        throw SceneValueError("`" + key + "` must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
                              ", found " + shownValue(j));
    return int(v);
}

bool flag(const json& j, const std::string& key) {
    if (!j.is_boolean()) throw SceneValueError("`" + key + "` expects true or false, found " + shownValue(j));
    return j.get<bool>();
}

// Reads an array of `min` to `max` numbers. `form` is the wording of what was expected, and the
// message shows the whole array even when a single element is wrong.
std::vector<float> numbers(const json& j, const std::string& key, size_t min, size_t max, const char* form) {
    if (!j.is_array() || j.size() < min || j.size() > max)
        throw SceneValueError("`" + key + "` expects " + form + ", found " + shownValue(j));
    std::vector<float> v;
    for (auto& e : j) {
        if (!e.is_number()) throw SceneValueError("`" + key + "` expects " + form + ", found " + shownValue(j));
        v.push_back(floatValue(e));
    }
    return v;
}

glm::vec4 color(const json& j, const std::string& key) {
    auto v = numbers(j, key, 3, 4, "a color [r, g, b, a]");
    // Alpha may be left out and is then 1, so [1, 0, 0] is an opaque red.
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

json colorJson(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

// ---- meshes ----

using Parameter = MeshFactory::Parameter;

std::vector<std::string> parameterNames(const MeshFactory::Definition& d) {
    std::vector<std::string> n;
    for (const Parameter& p : d.parameters) n.push_back(p.name);
    return n;
}

// Turns one JSON value into the form a shape stores: a choice as text, every other kind as floats
// in `numbers`, with a flag as 1 or 0. How many numbers are expected is taken from the
// definition's own p.value.
MeshShape::Value readParameter(const Parameter& p, const json& v) {
    const std::string& key = p.name;
    switch (p.kind) {
        case Parameter::Kind::Number: return {{number(v, key)}, {}};
        case Parameter::Kind::Flag: return {{flag(v, key) ? 1.0f : 0.0f}, {}};
        case Parameter::Kind::Whole: {
            // One whole number is written bare; several need an array of exactly that length, each
            // element held to the same limits.
            if (p.value.numbers.size() == 1) return {{float(whole(v, key, p.least, p.most))}, {}};
            if (!v.is_array() || v.size() != p.value.numbers.size())
                throw SceneValueError("`" + key + "` expects " + p.form + ", found " + shownValue(v));
            MeshShape::Value out;
            for (auto& e : v) out.numbers.push_back(float(whole(e, key, p.least, p.most)));
            return out;
        }
        case Parameter::Kind::Vector: {
            const size_t n = p.value.numbers.size();
            return {numbers(v, key, n, n, p.form.c_str()), {}};
        }
        case Parameter::Kind::Color: {
            const glm::vec4 c = color(v, key);
            return {{c.r, c.g, c.b, c.a}, {}};
        }
        case Parameter::Kind::Choice:
            // Compared exactly, so case counts. A value that is not a string matches no choice and
            // ends in the error with the list of choices.
            for (const std::string& c : p.choices)
                if (v.is_string() && v.get<std::string>() == c) return {{}, c};
            throw SceneValueError("`" + key + "` expects one of " + joined(p.choices) + ", found " + shownValue(v));
    }
    throw SceneValueError("`" + key + "` has a kind of value scene files cannot hold");
}

// The reverse of readParameter, and the two have to agree: what is written here must be accepted
// there when the scene is loaded again.
json writeParameter(const Parameter& p, const MeshShape::Value& v) {
    switch (p.kind) {
        case Parameter::Kind::Number: return v.numbers.at(0);
        case Parameter::Kind::Flag: return v.numbers.at(0) != 0.0f;
        case Parameter::Kind::Whole:
            // A single whole number is written bare, as readParameter expects it; several fall
            // through to the array.
            if (v.numbers.size() == 1) return int(v.numbers[0]);
            [[fallthrough]];
        case Parameter::Kind::Vector:
        case Parameter::Kind::Color: {
            json a = json::array();
            for (float f : v.numbers) {
                // The cast keeps the number an integer in the JSON. Left as a float it would be
                // written as 4.0, which whole() refuses on reading.
                if (p.kind == Parameter::Kind::Whole)
                    a.push_back(int(f));
                else
                    a.push_back(f);
            }
            return a;
        }
        case Parameter::Kind::Choice: return v.text;
    }
    return nullptr;
}

// Takes a bare shape name or an object with "shape" and parameters. It starts from what
// MeshFactory::shape gives for the name and overwrites only the parameters that are present, so
// the rest keep the factory's values.
Mesh::Shape readShape(const json& j) {
    std::string kindName;
    if (j.is_string()) {
        kindName = j.get<std::string>();
    } else if (j.is_object() && j.contains("shape") && j["shape"].is_string()) {
        // contains() has to be asked first: operator[] on a const json object must not be given a
        // key that is missing.
        kindName = j["shape"].get<std::string>();
    } else {
        throw SceneValueError("expected a mesh: a shape name or {\"shape\": name, ...parameters}, found " +
                              shownValue(j));
    }
    const MeshFactory::Definition* definition = MeshFactory::find(kindName);
    // Checked before MeshFactory::shape is called, so an unknown name is reported together with
    // the names that would work.
    if (!definition)
        throw SceneValueError("unknown mesh shape \"" + kindName + "\" (shapes: " + joined(MeshFactory::names()) + ")");
    Mesh::Shape s = MeshFactory::shape(kindName);
    if (!j.is_object()) return s;

    for (auto& item : j.items()) {
        // Not a structured binding: clang 14 (the fuzzer's compiler) cannot capture one in a lambda.
        const std::string& key = item.key();
        const json& v = item.value();
        if (key == "shape") continue;
        const std::string& name = key;  // a lambda cannot capture a structured binding before C++20's fix
        const auto p = std::find_if(definition->parameters.begin(), definition->parameters.end(),
                                    [&](const Parameter& p) { return p.name == name; });
        // An unknown key is an error and not skipped, so a misspelled parameter shows up with the
        // list of those the shape takes.
        if (p == definition->parameters.end())
            throw SceneValueError("a " + kindName + " mesh has no parameter `" + key + "` (it takes " +
                                  joined(parameterNames(*definition)) + ")");
        s.set(key, readParameter(*p, v));
    }
    return s;
}

// Writes the shape's name and each value it holds for a parameter of its definition. The
// definition is needed for the parameter's kind, which decides how the stored floats look in JSON,
// so a name without one cannot be written.
json writeShape(const Mesh::Shape& s) {
    json j{{"shape", s.name()}};
    const MeshFactory::Definition* definition = MeshFactory::find(s.name());
    if (!definition) throw SceneValueError("no mesh shape named \"" + s.name() + "\" to write");
    for (const Parameter& p : definition->parameters) {
        for (auto& [name, value] : s.values())
            if (name == p.name) j[name] = writeParameter(p, value);
    }
    return j;
}

// What a distinct shape costs to build, before it is built: the product of its whole-number parameters
// (a plane's cells, a cylinder's segments, a window's panes), each of which multiplies its geometry.
long long cellsOf(const Mesh::Shape& shape) {
    // With whole-number parameters 100 and 200 the result is 20000. Starting at 1 lets a shape
    // without such parameters still count as one cell.
    long long cells = 1;
    const MeshFactory::Definition* definition = MeshFactory::find(shape.name());
    if (!definition) return cells;
    for (const Parameter& p : definition->parameters) {
        if (p.kind != Parameter::Kind::Whole) continue;
        // A value below 1 counts as 1, so a zero cannot wipe out the product and hide the cost of
        // the other parameters.
        for (const auto& [name, value] : shape.values())
            if (name == p.name)
                for (float n : value.numbers) cells *= std::max(1LL, (long long)n);
    }
    return cells;
}

// Meshes of one scene, counted in cells (cellsOf) before any is built: well above the shipped
// scenes' (scenes/README.md, "Limits"), far below what exhausts the memory.
constexpr long long kMaxMeshCells = 2'500'000;

MeshPtr readMesh(const json& j, SceneReadContext& ctx) {
    if (j.is_null()) return nullptr;
    // Read in full before anything is spent, since the cost comes from the shape's values and its
    // key tells equal shapes apart from different ones.
    const Mesh::Shape shape = readShape(j);
    // Objects with the same shape share one mesh: checked (built) once.
    if (!ctx.spend("mesh cells", cellsOf(shape), kMaxMeshCells, shape.key()) && ctx.checking()) return nullptr;
    // A checking read that got false from spend() has already returned, with no mesh built; any
    // other read comes here.
    try {
        // Made while checking too: the sizes are only known to be good once the shape is built.
        return Mesh::procedural(shape);
    } catch (const std::invalid_argument& e) {
        // Passed on as the error type the other readers throw, with the factory's message kept.
        throw SceneValueError(e.what());
    }
}

json writeMesh(const MeshPtr& m, SceneWriteContext&) {
    // Null reads back as no mesh, so an object whose mesh has no shape comes back from the scene
    // file without one.
    if (!m || !m->shape()) return nullptr;  // a mesh made in code has no name to write
    return writeShape(*m->shape());
}

// ---- materials ----

MaterialPtr readMaterial(const json& j, SceneReadContext& ctx) {
    // Null means no material, a string refers to one by name and an object defines one. While
    // checking, the value is tested in full but Material::named is not called, and the result is
    // null even for a good value.
    if (j.is_null()) return nullptr;
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name.empty()) throw SceneValueError("a material name cannot be empty");
        return ctx.checking() ? nullptr : Material::named(name);
    }
    if (!j.is_object())
        throw SceneValueError(
            "expected a material: a palette name or {\"name\", \"color\", \"lit\", \"transparent\", \"order\", "
            "\"detail\"}, "
            "found " +
            shownValue(j));
    // Filled on the side, so a bad key or value throws before a shared material has been touched.
    Material m;  // every key left out takes its default, so a definition says all there is
    for (auto& [key, v] : j.items()) {
        if (key == "name") {
            if (!v.is_string() || v.get<std::string>().empty())
                throw SceneValueError("`name` expects a material name, found " + shownValue(v));
            m.name = v.get<std::string>();
        } else if (key == "color") {
            glm::vec4 c = color(v, key);
            m.color = {c.r, c.g, c.b, c.a};
        } else if (key == "lit")
            m.lit = flag(v, key);
        else if (key == "transparent")
            m.transparent = flag(v, key);
        else if (key == "order")
            m.order = whole(v, key);
        else if (key == "detail")
            m.detail = flag(v, key);
        else
            throw SceneValueError("a material has no key `" + key + "` (name, color, lit, transparent, order, detail)");
    }
    if (ctx.checking()) return nullptr;
    // A named definition is copied into the object that Material::named returns, so whoever holds
    // that object sees the new values. An unnamed one gets an object of its own.
    MaterialPtr out = m.name.empty() ? std::make_shared<Material>() : Material::named(m.name);
    *out = m;
    // Set after the copy, which would overwrite it. writeMaterial goes by this flag to write the
    // whole definition instead of the name alone.
    out->defined = true;
    return out;
}

json writeMaterial(const MaterialPtr& m, SceneWriteContext&) {
    if (!m) return nullptr;
    // A placeholder nobody defined is written by name only, so it stays a reference.
    if (!m->name.empty() && !m->defined) return m->name;
    json j = json::object();
    if (!m->name.empty()) j["name"] = m->name;
    j["color"] = colorJson(m->color);
    j["lit"] = m->lit;
    j["transparent"] = m->transparent;
    j["order"] = m->order;
    // Written only when set, unlike the keys above, which are written whatever their value.
    if (m->detail) j["detail"] = true;
    return j;
}

// ---- render targets ----

TargetPtr readTarget(const json& j, SceneReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_object())
        throw SceneValueError("expected a render target {\"width\", \"height\", \"name\"} or null, found " +
                              shownValue(j));
    // Zero also stands for a key that was left out, so a missing width or height fails the range
    // check after the loop.
    int width = 0, height = 0;
    std::string name;
    for (auto& [key, v] : j.items()) {
        if (key == "width")
            width = whole(v, key);
        else if (key == "height")
            height = whole(v, key);
        else if (key == "name") {
            if (!v.is_string()) throw SceneValueError("`name` expects a string, found " + shownValue(v));
            name = v.get<std::string>();
        } else
            throw SceneValueError("a render target has no key `" + key + "` (width, height, name)");
    }
    // Tested once all keys are read, as they may come in any order. The upper limit equals
    // RenderDevice's default maxTargetSize, 1 << 14.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw SceneValueError("a render target needs a width and height of 1..16384, found " + shownValue(j));
    // The value has passed every test by now; a checking read stops before a target is looked up
    // or made.
    if (ctx.checking()) return nullptr;
    // Cameras that name the same target of the same size draw into one picture.
    if (auto same = RenderTarget::findNamed(name); same && same->width() == width && same->height() == height)
        return same;
    // Also reached when the name is known but the size differs: "map" at 256x256 and then at
    // 512x512 gives two targets.
    return RenderTarget::create(width, height, name);
}

json writeTarget(const TargetPtr& t, SceneWriteContext&) {
    if (!t) return nullptr;
    json j{{"width", t->width()}, {"height", t->height()}};
    // An unnamed target leaves the key out, and readTarget then starts from an empty name again.
    if (!t->name().empty()) j["name"] = t->name();
    return j;
}

}  // namespace

// Ties each shared-pointer type to its reader and writer. All three pairs write an empty pointer
// as null and read null back as an empty pointer.
void addRenderSceneCodecs() {
    SceneFile::registerCodec<MeshPtr>("mesh", readMesh, writeMesh);
    SceneFile::registerCodec<MaterialPtr>("material", readMaterial, writeMaterial);
    SceneFile::registerCodec<TargetPtr>("render target", readTarget, writeTarget);
}

}  // namespace skipper
