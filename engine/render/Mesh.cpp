#include "engine/render/Mesh.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace skipper {

namespace {
constexpr const char* kKindNames[] = {"box", "cylinder", "plane",   "wedge",      "ferry", "car",
                                      "wheel", "quay",    "bollard", "lighthouse", "cone",  "tree"};

// Never destroyed: meshes held in statics may go at exit after this table would.
std::map<std::string, std::weak_ptr<const Mesh>>& cache() {
    static auto* c = new std::map<std::string, std::weak_ptr<const Mesh>>();
    return *c;
}

std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}
std::string vec(const glm::vec3& v) { return num(v.x) + "," + num(v.y) + "," + num(v.z); }

void check(const char* shape, const char* parameter, float value) {
    if (!(value > 0.0f) || !std::isfinite(value))
        throw std::invalid_argument(std::string("Mesh::") + shape + ": " + parameter + " is " + std::to_string(value) +
                                    ", it must be a positive finite number");
}

MeshData cone(float radius, float height, int segments) {
    check("cone", "radius", radius);
    check("cone", "height", height);
    MeshBuilder b("cone");
    b.addFrustum(glm::vec3(0.0f), radius, 0.0f, height, segments);
    return b.finish();
}

MeshData tree(float height) {
    check("tree", "height", height);
    MeshBuilder b("tree");
    b.setColour({0.42f, 0.29f, 0.18f, 1.0f});
    b.addFrustum(glm::vec3(0.0f), 0.05f * height, 0.035f * height, 0.3f * height, 8, false, true);
    b.setColour({0.16f, 0.38f, 0.20f, 1.0f});
    b.addFrustum(glm::vec3(0.0f, 0.2f * height, 0.0f), 0.3f * height, 0.0f, 0.55f * height, 10);
    b.setColour({0.20f, 0.45f, 0.23f, 1.0f});
    b.addFrustum(glm::vec3(0.0f, 0.48f * height, 0.0f), 0.22f * height, 0.0f, 0.52f * height, 10);
    return b.finish();
}

MeshData build(const Mesh::Shape& s) {
    using K = Mesh::Kind;
    switch (s.kind) {
        case K::Box: return MeshFactory::box(s.size);
        case K::Cylinder: return MeshFactory::cylinder(s.radius, s.height, s.segments);
        case K::Plane: return MeshFactory::plane(glm::vec2(s.size.x, s.size.z), s.cells);
        case K::Wedge: return MeshFactory::wedge(s.size);
        case K::Ferry: return MeshFactory::ferryHull(s.ferry);
        case K::Car: return MeshFactory::car(s.style, s.paint, s.wheels);
        case K::Wheel: return MeshFactory::wheel(s.radius, s.width, s.segments);
        case K::Quay: return MeshFactory::quay(s.size);
        case K::Bollard: return MeshFactory::bollard(s.height, s.radius);
        case K::Lighthouse: return MeshFactory::lighthouse(s.height);
        case K::Cone: return cone(s.radius, s.height, s.segments);
        case K::Tree: return tree(s.height);
    }
    throw std::invalid_argument("Mesh: unknown shape kind " + std::to_string(int(s.kind)));
}
}  // namespace

Mesh::Shape Mesh::Shape::defaults(Kind kind) {
    Shape s;
    s.kind = kind;
    switch (kind) {
        case Kind::Box:
        case Kind::Wedge: s.size = glm::vec3(1.0f); break;
        case Kind::Cylinder: s.radius = 0.5f; s.height = 1.0f; s.segments = 24; break;
        case Kind::Plane: s.size = glm::vec3(10.0f, 0.0f, 10.0f); s.cells = glm::ivec2(1); break;
        case Kind::Ferry: break;
        case Kind::Car: break;
        case Kind::Wheel: s.radius = 0.35f; s.width = 0.22f; s.segments = 20; break;
        case Kind::Quay: s.size = glm::vec3(30.0f, 3.0f, 10.0f); break;
        case Kind::Bollard: s.height = 0.8f; s.radius = 0.22f; break;
        case Kind::Lighthouse: s.height = 14.0f; break;
        case Kind::Cone: s.radius = 0.5f; s.height = 1.0f; s.segments = 16; break;
        case Kind::Tree: s.height = 8.0f; break;
    }
    return s;
}

std::string Mesh::Shape::key() const {
    std::string k = kindName(kind);
    switch (kind) {
        case Kind::Box:
        case Kind::Wedge:
        case Kind::Quay: return k + ":" + vec(size);
        case Kind::Cylinder:
        case Kind::Cone: return k + ":" + num(radius) + "," + num(height) + "," + std::to_string(segments);
        case Kind::Plane:
            return k + ":" + num(size.x) + "," + num(size.z) + "," + std::to_string(cells.x) + "," + std::to_string(cells.y);
        case Kind::Ferry:
            return k + ":" + num(ferry.length) + "," + num(ferry.beam) + "," + num(ferry.freeboard) + "," + num(ferry.draft);
        case Kind::Car:
            return k + ":" + MeshFactory::carStyleName(style) + "," + num(paint.r) + "," + num(paint.g) + "," + num(paint.b) +
                   "," + num(paint.a) + (wheels ? ",wheels" : "");
        case Kind::Wheel: return k + ":" + num(radius) + "," + num(width) + "," + std::to_string(segments);
        case Kind::Bollard: return k + ":" + num(height) + "," + num(radius);
        case Kind::Lighthouse:
        case Kind::Tree: return k + ":" + num(height);
    }
    return k;
}

const char* Mesh::kindName(Kind kind) { return kKindNames[size_t(kind)]; }

std::optional<Mesh::Kind> Mesh::kindFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kKindNames); ++i)
        if (name == kKindNames[i]) return Kind(i);
    return std::nullopt;
}

std::shared_ptr<const Mesh> Mesh::procedural(const Shape& shape) {
    const std::string key = shape.key();
    auto& slot = cache()[key];
    if (auto m = slot.lock()) return m;
    MeshData data = build(shape);
    data.name = key;
    std::shared_ptr<const Mesh> m(new Mesh(std::move(data), shape));
    slot = m;
    return m;
}

std::shared_ptr<const Mesh> Mesh::box(const glm::vec3& size) {
    Shape s = Shape::defaults(Kind::Box);
    s.size = size;
    return procedural(s);
}

std::shared_ptr<const Mesh> Mesh::car(CarStyle style, const glm::vec4& paint, bool wheels) {
    Shape s = Shape::defaults(Kind::Car);
    s.style = style;
    s.paint = paint;
    s.wheels = wheels;
    return procedural(s);
}

std::shared_ptr<const Mesh> Mesh::fromData(MeshData data) {
    data.validate();
    return std::shared_ptr<const Mesh>(new Mesh(std::move(data), std::nullopt));
}

Mesh::Mesh(MeshData data, std::optional<Shape> shape) : data_(std::move(data)), shape_(std::move(shape)) {
    bounds_ = data_.bounds();
    radius_ = glm::length(bounds_.size()) * 0.5f;
}

Mesh::~Mesh() {
    if (shape_) {
        // Another mesh of the same shape may have taken the slot since this one was made.
        auto it = cache().find(shape_->key());
        if (it != cache().end() && it->second.expired()) cache().erase(it);
    }
    if (deviceMesh_ == 0) return;
    Renderer& r = Renderer::instance();
    if (deviceGeneration_ == r.deviceGeneration() && r.device().hasMesh(deviceMesh_)) r.device().releaseMesh(deviceMesh_);
}

uint32_t Mesh::deviceMesh(RenderDevice& device, uint64_t generation) const {
    if (deviceMesh_ == 0 || deviceGeneration_ != generation) {
        deviceMesh_ = device.uploadMesh(data_);
        deviceGeneration_ = generation;
    }
    return deviceMesh_;
}

}  // namespace skipper
