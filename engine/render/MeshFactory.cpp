/*
 * Keeps a table of named shapes, with their parameters and a builder function, and makes vertex
 * data from them. shape() fills a MeshShape with a definition's defaults, and build() looks the
 * definition up by name, limits the sizes and calls its builder. The built-in shapes enter the
 * table when it is first used, and define() adds further ones under names that are still free. The
 * static builders can also be called directly; they check their own arguments but not the extent
 * limit of build().
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace skipper {

namespace {

using P = MeshFactory::Parameter;

// Never destroyed: shapes are registered at start-up and built until exit.
std::map<std::string, MeshFactory::Definition>& registry();

// Fills the table it is given instead of calling registry(), which is still being initialized at
// this point and must not be entered again.
void definePrimitives(std::map<std::string, MeshFactory::Definition>& r) {
    auto add = [&](MeshFactory::Definition d) { r.emplace(d.name, std::move(d)); };
    // The builder reads its values by the names declared beside it, so a parameter has to be
    // renamed in both places.
    add({"box", {P::vector("size", {1, 1, 1}, "[x, y, z]")}, [](const MeshShape& s) {
             return MeshFactory::box(s.vec3("size"));
         }});
    add({"wedge", {P::vector("size", {1, 1, 1}, "[x, y, z]")}, [](const MeshShape& s) {
             return MeshFactory::wedge(s.vec3("size"));
         }});
    // The declared minimum of 3 segments matches the check in cylinder(), and cone below does the
    // same; build() itself does not look at whole numbers.
    add({"cylinder",
         {P::number("radius", 0.5f), P::number("height", 1.0f), P::whole("segments", 24, 3, 512)},
         [](const MeshShape& s) {
             return MeshFactory::cylinder(s.number("radius"), s.number("height"), s.whole("segments"));
         }});
    add({"cone",
         {P::number("radius", 0.5f), P::number("height", 1.0f), P::whole("segments", 16, 3, 512)},
         [](const MeshShape& s) {
             return MeshFactory::cone(s.number("radius"), s.number("height"), s.whole("segments"));
         }});
    add({"plane",
         {P::vector("size", {10, 10}, "[x, z]"), P::wholes("cells", {1, 1}, 1, 1024, "two whole numbers [x, z]")},
         [](const MeshShape& s) { return MeshFactory::plane(s.vec2("size"), s.wholes2("cells")); }});
}

// The table is created on the first call, so define() works even from a static initializer that
// runs before this file's own.
std::map<std::string, MeshFactory::Definition>& registry() {
    static auto* r = [] {
        auto* m = new std::map<std::string, MeshFactory::Definition>();
        definePrimitives(*m);
        return m;
    }();
    return *r;
}

}  // namespace

void MeshFactory::requirePositive(const std::string& where, const char* parameter, float value) {
    // Written as !(value > 0) because comparisons with NaN are false: value <= 0 would let NaN
    // through. Infinity is caught by the second test.
    if (!(value > 0.0f) || !std::isfinite(value))
        throw std::invalid_argument(where + ": " + parameter + " is " + std::to_string(value) +
                                    ", must be a positive finite number");
}

void MeshFactory::requireAtLeast(const std::string& where, const char* parameter, int value, int least) {
    if (value < least)
        throw std::invalid_argument(where + ": " + parameter + " is " + std::to_string(value) + ", must be at least " +
                                    std::to_string(least));
}

// The box is centred on the origin and has 24 vertices and 12 triangles, as its faces share no
// corners.
MeshData MeshFactory::box(const glm::vec3& size) {
    requirePositive("MeshFactory::box", "size.x", size.x);
    requirePositive("MeshFactory::box", "size.y", size.y);
    requirePositive("MeshFactory::box", "size.z", size.z);
    MeshBuilder b("box");
    b.addBox(glm::vec3(0.0f), size);
    return b.finish();
}

// Centred on the origin, so height 1 reaches from y = -0.5 to 0.5. With 24 segments it has 50 side
// vertices and 25 in each cap, 100 in total, and 96 triangles.
MeshData MeshFactory::cylinder(float radius, float height, int segments) {
    requirePositive("MeshFactory::cylinder", "radius", radius);
    requirePositive("MeshFactory::cylinder", "height", height);
    requireAtLeast("MeshFactory::cylinder", "segments", segments, 3);
    MeshBuilder b("cylinder");
    b.addFrustum(glm::vec3(0.0f, -height * 0.5f, 0.0f), radius, radius, height, segments);
    return b.finish();
}

// A grid in the xz plane facing up, where the y of size and cells means z. Neighbouring cells
// share vertices: 4 by 2 cells take 5 * 3 = 15 of them.
MeshData MeshFactory::plane(const glm::vec2& size, const glm::ivec2& cells) {
    requirePositive("MeshFactory::plane", "size.x", size.x);
    requirePositive("MeshFactory::plane", "size.y", size.y);
    requireAtLeast("MeshFactory::plane", "cells.x", cells.x, 1);
    requireAtLeast("MeshFactory::plane", "cells.y", cells.y, 1);
    MeshBuilder b("plane");
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int j = 0; j <= cells.y; ++j) {
        for (int i = 0; i <= cells.x; ++i) {
            // Dividing the index by the count, instead of adding up a step, puts the border
            // exactly at half the size. For size 10 and 4 cells, x runs -5, -2.5, 0, 2.5, 5.
            const float x = size.x * (float(i) / float(cells.x) - 0.5f);
            const float z = size.y * (float(j) / float(cells.y) - 0.5f);
            b.addVertex(glm::vec3(x, 0.0f, z), up);
        }
    }
    // Vertex (i, j) has the index j * row + i, which holds because the builder was empty and the
    // loops above add row after row. With 4 cells in x, row is 5 and cell (1, 2) has the corners
    // 11, 12, 16 and 17.
    const uint32_t row = uint32_t(cells.x + 1);
    for (int j = 0; j < cells.y; ++j) {
        for (int i = 0; i < cells.x; ++i) {
            const uint32_t v00 = uint32_t(j) * row + uint32_t(i);
            const uint32_t v10 = v00 + 1, v01 = v00 + row, v11 = v01 + 1;
            // Going along z first and then x makes the cross product point to +y, matching the
            // normals.
            b.addTriangle(v00, v01, v11);
            b.addTriangle(v00, v11, v10);
        }
    }
    return b.finish();
}

// A ramp centred on the origin, rising from the bottom edge at -z to full height at +z. Three
// quads and two triangular sides come to 18 vertices and 8 triangles.
MeshData MeshFactory::wedge(const glm::vec3& size) {
    requirePositive("MeshFactory::wedge", "size.x", size.x);
    requirePositive("MeshFactory::wedge", "size.y", size.y);
    requirePositive("MeshFactory::wedge", "size.z", size.z);
    const glm::vec3 h = size * 0.5f;
    MeshBuilder b("wedge");
    // The top corners at -z sit on the bottom edge; the -z face vanishes and the sides are triangles.
    b.addBlock({glm::vec3(-h.x, -h.y, -h.z), glm::vec3(h.x, -h.y, -h.z), glm::vec3(h.x, -h.y, h.z),
                glm::vec3(-h.x, -h.y, h.z), glm::vec3(-h.x, -h.y, -h.z), glm::vec3(h.x, -h.y, -h.z),
                glm::vec3(h.x, h.y, h.z), glm::vec3(-h.x, h.y, h.z)});
    return b.finish();
}
// Stands on y = 0 with its tip at y = height, unlike the cylinder, which is centred. addFrustum
// leaves out the top cap because the radius there is 0.
MeshData MeshFactory::cone(float radius, float height, int segments) {
    requirePositive("MeshFactory::cone", "radius", radius);
    requirePositive("MeshFactory::cone", "height", height);
    requireAtLeast("MeshFactory::cone", "segments", segments, 3);
    MeshBuilder b("cone");
    b.addFrustum(glm::vec3(0.0f), radius, 0.0f, height, segments);
    return b.finish();
}

namespace {
// Shared start of the makers below. Numbers, flags and colors are all kept as a list of floats; a
// choice leaves that list empty and uses the text instead.
MeshFactory::Parameter parameter(std::string name, MeshFactory::Parameter::Kind kind, std::vector<float> value) {
    MeshFactory::Parameter p;
    p.name = std::move(name);
    p.kind = kind;
    p.value.numbers = std::move(value);
    return p;
}
}  // namespace

MeshFactory::Parameter MeshFactory::Parameter::number(std::string name, float value) {
    return parameter(std::move(name), Kind::Number, {value});
}

// The default is stored as a float, which holds whole numbers exactly up to 16777216.
MeshFactory::Parameter MeshFactory::Parameter::whole(std::string name, int value, int least, int most) {
    Parameter p = parameter(std::move(name), Kind::Whole, {float(value)});
    p.least = least;
    p.most = most;
    return p;
}

MeshFactory::Parameter MeshFactory::Parameter::wholes(std::string name, std::vector<int> value, int least, int most,
                                                      std::string form) {
    Parameter p = parameter(std::move(name), Kind::Whole, std::vector<float>(value.begin(), value.end()));
    p.least = least;
    p.most = most;
    p.form = std::move(form);
    return p;
}

// A flag is stored as 1 or 0 in the same list of numbers.
MeshFactory::Parameter MeshFactory::Parameter::flag(std::string name, bool value) {
    return parameter(std::move(name), Kind::Flag, {value ? 1.0f : 0.0f});
}

MeshFactory::Parameter MeshFactory::Parameter::vector(std::string name, std::vector<float> value, std::string form) {
    Parameter p = parameter(std::move(name), Kind::Vector, std::move(value));
    p.form = std::move(form);
    return p;
}

MeshFactory::Parameter MeshFactory::Parameter::color(std::string name, const glm::vec4& value) {
    Parameter p = parameter(std::move(name), Kind::Color, {value.r, value.g, value.b, value.a});
    p.form = "a color [r, g, b, a]";
    return p;
}

MeshFactory::Parameter MeshFactory::Parameter::choice(std::string name, std::vector<std::string> choices,
                                                      std::string value) {
    Parameter p = parameter(std::move(name), Kind::Choice, {});
    p.value.text = std::move(value);
    p.choices = std::move(choices);
    return p;
}

// Throws std::logic_error for a missing builder or a taken name, the built-in names included,
// since the table is filled with those before the first insertion here.
void MeshFactory::define(Definition definition) {
    if (!definition.build)
        throw std::logic_error("MeshFactory::define: shape \"" + definition.name + "\" has no builder");
    auto& r = registry();
    // Copied first, because emplace may already have moved from the definition when it finds the
    // name taken, and the message still needs it.
    const std::string name = definition.name;
    if (!r.emplace(name, std::move(definition)).second)
        throw std::logic_error("MeshFactory::define: a shape named \"" + name + "\" is registered already");
}

// Gives nullptr for an unknown name. The pointer stays valid while more shapes are defined, as a
// std::map does not move its elements and none are removed here.
const MeshFactory::Definition* MeshFactory::find(const std::string& name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

// The names come out sorted, following the order of the map.
std::vector<std::string> MeshFactory::names() {
    std::vector<std::string> out;
    for (auto& [name, d] : registry()) out.push_back(name);
    return out;
}

MeshShape MeshFactory::shape(const std::string& name) {
    const Definition* d = find(name);
    if (!d) throw std::invalid_argument("no mesh shape named \"" + name + "\"");
    std::vector<std::pair<std::string, MeshShape::Value>> values;
    // The defaults are copied in the order in which the definition lists its parameters.
    for (const Parameter& p : d->parameters) values.emplace_back(p.name, p.value);
    return MeshShape(name, std::move(values));
}

MeshData MeshFactory::build(const MeshShape& shape) {
    const Definition* d = find(shape.name());
    if (!d) throw std::invalid_argument("no mesh shape named \"" + shape.name() + "\"");
    // Builders step along their sizes (fenders along a quay, dashes along a deck): a size must stay
    // where those steps still add up and the counts still fit an int.
    for (const Parameter& p : d->parameters) {
        // Counts, flags, colors and choices are not lengths and are passed on without this check.
        if (p.kind != Parameter::Kind::Number && p.kind != Parameter::Kind::Vector) continue;
        for (auto& [name, value] : shape.values()) {
            if (name != p.name) continue;
            // A vector is checked number by number. The limit is on magnitude, so a negative size
            // within it passes here, and it is left to a builder such as box() to refuse it.
            for (float v : value.numbers)
                if (!std::isfinite(v) || std::fabs(v) > kMaxExtent) {
                    // A stream prints a huge value briefly, such as 1e+20, where std::to_string
                    // would write out its digits.
                    std::ostringstream shown;
                    shown << v;
                    throw std::invalid_argument(shape.name() + ": " + name + " holds " + shown.str() +
                                                ", must be within ±" + std::to_string(int(kMaxExtent)));
                }
        }
    }
    return d->build(shape);
}

}  // namespace skipper
