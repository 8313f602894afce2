#pragma once
// Procedural meshes: the generic primitives, and a registry of named shapes that scene files use
// ({"shape": "box", "size": [1, 2, 3]}). The engine registers its primitives; the game registers
// its own shapes (hulls, cars, harbour pieces) with their parameters and builders.
//
// Every shape is built in its own axes (x right, y up, z forward) and documents the box it fills,
// so objects can be placed without measuring. Bad sizes (zero, negative, not finite, too few
// segments) throw std::invalid_argument naming the shape and the parameter.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"
#include "engine/render/MeshShape.h"

namespace skipper {

class MeshFactory {
public:
    // Centred on the origin: fills ±size/2.
    static MeshData box(const glm::vec3& size = glm::vec3(1.0f));
    // Axis y, centred: x and z within ±radius (reaching it when segments is a multiple of 4),
    // y within ±height/2.
    static MeshData cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Flat grid at y = 0 facing up: x within ±size.x/2, z within ±size.y/2;
    // (cells.x + 1) * (cells.y + 1) vertices.
    static MeshData plane(const glm::vec2& size, const glm::ivec2& cells = glm::ivec2(1));
    // A ramp filling the same box as box(size): the slope rises from the bottom edge at -z to the
    // top edge at +z.
    static MeshData wedge(const glm::vec3& size = glm::vec3(1.0f));
    // Stands on y = 0: y within 0..height, x and z within ±radius.
    static MeshData cone(float radius = 0.5f, float height = 1.0f, int segments = 16);

    // Checks for builders: throw std::invalid_argument as "WHERE: PARAMETER is VALUE, must be ...".
    static void requirePositive(const std::string& where, const char* parameter, float value);
    static void requireAtLeast(const std::string& where, const char* parameter, int value, int least);

    // One parameter of a registered shape, with its default; scene files read and write it by kind.
    struct Parameter {
        enum class Kind { Number, Whole, Flag, Vector, Color, Choice };
        std::string name;
        Kind kind = Kind::Number;
        MeshShape::Value value;               // the default
        int least = INT_MIN, most = INT_MAX;  // Whole: the range of every component
        std::string form;                     // Vector and Whole with several components: "[x, y, z]"
        std::vector<std::string> choices;     // Choice

        static Parameter number(std::string name, float value);
        static Parameter whole(std::string name, int value, int least, int most);
        // Several whole numbers, each within least..most.
        static Parameter wholes(std::string name, std::vector<int> value, int least, int most, std::string form);
        static Parameter flag(std::string name, bool value);
        static Parameter vector(std::string name, std::vector<float> value, std::string form);
        static Parameter color(std::string name, const glm::vec4& value);
        static Parameter choice(std::string name, std::vector<std::string> choices, std::string value);
    };
    using Builder = std::function<MeshData(const MeshShape&)>;
    struct Definition {
        std::string name;
        std::vector<Parameter> parameters;
        Builder build;
    };

    // Registers a shape. A name taken already throws std::logic_error: two builders cannot
    // share a name a scene file uses.
    static void define(Definition definition);
    // The shape of that name, or null.
    static const Definition* find(const std::string& name);
    // Registered names, sorted.
    static std::vector<std::string> names();
    // A shape of that name with every parameter at its default; throws std::invalid_argument for
    // a name nobody registered.
    static MeshShape shape(const std::string& name);
    // The largest size a shape's number may hold (scene units), either sign.
    static constexpr float kMaxExtent = 10000.0f;
    // Builds the shape with its registered builder; the mesh is named after the shape. Throws
    // std::invalid_argument for a number that is not finite or beyond kMaxExtent.
    static MeshData build(const MeshShape& shape);
};

}  // namespace skipper
