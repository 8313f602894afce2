/*
 * Finds parameters by a linear search over the name and value pairs given at construction. The
 * typed getters go through at(), which checks the name and the count of numbers before they index.
 * set() replaces values but adds no names, so the order stays fixed, and key() relies on that
 * order.
 */
#include "engine/render/MeshShape.h"

#include <cstdio>
#include <stdexcept>

namespace skipper {

namespace {
std::string num(float v) {
    char b[32];
    // Six significant digits without trailing zeros: 2.0f gives "2" and 0.25f gives "0.25".
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}
}  // namespace

MeshShape::MeshShape(std::string name, std::vector<std::pair<std::string, Value>> values)
    : name_(std::move(name)), values_(std::move(values)) {}

bool MeshShape::has(const std::string& parameter) const {
    for (auto& [n, v] : values_)
        if (n == parameter) return true;
    return false;
}

const MeshShape::Value& MeshShape::at(const std::string& parameter, size_t count) const {
    for (auto& [n, v] : values_) {
        if (n != parameter) continue;
        // Only too few numbers are refused: vec2 on a value of three reads the first two.
        if (v.numbers.size() < count)
            throw std::invalid_argument("a " + name_ + " mesh's `" + parameter + "` holds " +
                                        std::to_string(v.numbers.size()) + " numbers, " + std::to_string(count) +
                                        " are read");
        return v;
    }
    throw std::invalid_argument("a " + name_ + " mesh has no parameter `" + parameter + "`");
}

float MeshShape::number(const std::string& p) const { return at(p, 1).numbers[0]; }
// The cast cuts toward zero, so 2.9 reads as 2.
int MeshShape::whole(const std::string& p) const { return int(at(p, 1).numbers[0]); }
bool MeshShape::flag(const std::string& p) const { return at(p, 1).numbers[0] != 0.0f; }
glm::vec2 MeshShape::vec2(const std::string& p) const {
    auto& n = at(p, 2).numbers;
    return {n[0], n[1]};
}
glm::vec3 MeshShape::vec3(const std::string& p) const {
    auto& n = at(p, 3).numbers;
    return {n[0], n[1], n[2]};
}
glm::ivec2 MeshShape::wholes2(const std::string& p) const { return glm::ivec2(vec2(p)); }
glm::vec4 MeshShape::color(const std::string& p) const {
    auto& n = at(p, 4).numbers;
    return {n[0], n[1], n[2], n[3]};
}
// A choice keeps its name in text and may have no numbers, hence the count of 0.
const std::string& MeshShape::choice(const std::string& p) const { return at(p, 0).text; }

MeshShape& MeshShape::set(const std::string& parameter, Value value) {
    for (auto& [n, v] : values_) {
        if (n != parameter) continue;
        // The whole value is replaced, and its count is not compared with the old one; a value
        // that is too short throws at the next read, in at().
        v = std::move(value);
        return *this;
    }
    throw std::invalid_argument("a " + name_ + " mesh has no parameter `" + parameter + "`");
}

std::string MeshShape::key() const {
    std::string k = name_ + ":";
    bool first = true;
    for (auto& [n, v] : values_) {
        // Numbers come before text within a parameter, and the comma rule runs across parameters:
        // a box of size 1, 2, 3 gives "box:1,2,3", a car with only the style suv gives "car:suv".
        for (float f : v.numbers) {
            k += (first ? "" : ",") + num(f);
            first = false;
        }
        if (!v.text.empty()) {
            k += (first ? "" : ",") + v.text;
            first = false;
        }
    }
    return k;
}

}  // namespace skipper
