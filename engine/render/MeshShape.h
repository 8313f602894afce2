#pragma once
// A procedural mesh as scene files name it: a registered shape and its parameter values
// ({"shape": "car", "style": "suv"}). The values stand in the order the shape declares them
// (see MeshFactory::define); a value is numbers (a number, a whole number, a flag, a vector, a
// color) or a name (a choice).
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace skipper {

class MeshShape {
public:
    struct Value {
        std::vector<float> numbers;
        std::string text;
        bool operator==(const Value&) const = default;
    };

    MeshShape() = default;
    MeshShape(std::string name, std::vector<std::pair<std::string, Value>> values);

    const std::string& name() const { return name_; }
    const std::vector<std::pair<std::string, Value>>& values() const { return values_; }
    bool has(const std::string& parameter) const;

    // Reading and writing by parameter name; a name the shape does not have throws
    // std::invalid_argument naming the shape and the parameter.
    float number(const std::string& parameter) const;
    int whole(const std::string& parameter) const;
    bool flag(const std::string& parameter) const;
    glm::vec2 vec2(const std::string& parameter) const;
    glm::vec3 vec3(const std::string& parameter) const;
    glm::ivec2 wholes2(const std::string& parameter) const;
    glm::vec4 color(const std::string& parameter) const;
    const std::string& choice(const std::string& parameter) const;

    MeshShape& set(const std::string& parameter, Value value);
    MeshShape& setNumber(const std::string& parameter, float v) { return set(parameter, {{v}, {}}); }
    MeshShape& setWhole(const std::string& parameter, int v) { return set(parameter, {{float(v)}, {}}); }
    MeshShape& setFlag(const std::string& parameter, bool v) { return set(parameter, {{v ? 1.0f : 0.0f}, {}}); }
    MeshShape& setVec2(const std::string& parameter, const glm::vec2& v) { return set(parameter, {{v.x, v.y}, {}}); }
    MeshShape& setVec3(const std::string& parameter, const glm::vec3& v) {
        return set(parameter, {{v.x, v.y, v.z}, {}});
    }
    MeshShape& setWholes2(const std::string& parameter, const glm::ivec2& v) {
        return set(parameter, {{float(v.x), float(v.y)}, {}});
    }
    MeshShape& setColor(const std::string& parameter, const glm::vec4& v) {
        return set(parameter, {{v.r, v.g, v.b, v.a}, {}});
    }
    MeshShape& setChoice(const std::string& parameter, std::string v) { return set(parameter, {{}, std::move(v)}); }

    // A text that is equal exactly when two shapes make the same mesh.
    std::string key() const;

    bool operator==(const MeshShape&) const = default;

private:
    const Value& at(const std::string& parameter, size_t count) const;

    std::string name_;
    std::vector<std::pair<std::string, Value>> values_;
};

}  // namespace skipper
