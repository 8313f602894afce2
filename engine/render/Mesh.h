#pragma once
// A mesh as renderers share it: the vertex arrays, and how a procedural one was made so scene files
// can name it ({"shape": "car", "style": "suv", "paint": [...]}) instead of storing vertices.
// Procedural meshes with the same shape and parameters are one mesh, made once while anything
// uses it. The renderer uploads a mesh to its device the first time it is drawn there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"
#include "engine/render/MeshFactory.h"

namespace skipper {

class RenderDevice;

class Mesh {
public:
    // MeshFactory's shapes, and two of the harbour's own: a cone standing on y = 0 (y within
    // 0..height, x and z within ±radius) and a fir tree on y = 0 (y within 0..height, its crown
    // within ±0.3 * height), in green and bark brown.
    enum class Kind { Box, Cylinder, Plane, Wedge, Ferry, Car, Wheel, Quay, Bollard, Lighthouse, Cone, Tree };

    // The parameters of a procedural shape; each kind reads only its own (see MeshFactory).
    struct Shape {
        Kind kind = Kind::Box;
        glm::vec3 size{1.0f};        // box, wedge, quay; plane: x and z
        float radius = 0.5f;         // cylinder, wheel, bollard, cone
        float height = 1.0f;         // cylinder, bollard, lighthouse, cone, tree
        float width = 0.22f;         // wheel
        int segments = 24;           // cylinder, wheel, cone
        glm::ivec2 cells{1};         // plane
        FerryDimensions ferry;       // ferry
        CarStyle style = CarStyle::Sedan;
        glm::vec4 paint{0.8f, 0.1f, 0.1f, 1.0f};
        bool wheels = true;          // car

        // The kind's usual sizes (a 30 x 3 x 10 quay, a 0.8 m bollard, ...).
        static Shape defaults(Kind kind);
        // A text that is equal exactly when two shapes make the same mesh.
        std::string key() const;
    };

    static const char* kindName(Kind kind);
    // "box", "car", ...; nothing for an unknown name.
    static std::optional<Kind> kindFromName(const std::string& name);

    // The shared mesh of a shape. Throws std::invalid_argument (from MeshFactory) for bad sizes.
    static std::shared_ptr<const Mesh> procedural(const Shape& shape);
    static std::shared_ptr<const Mesh> box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<const Mesh> car(CarStyle style, const glm::vec4& paint, bool wheels = true);
    // A mesh of one's own; scene files cannot name it. Throws std::invalid_argument if it is malformed.
    static std::shared_ptr<const Mesh> fromData(MeshData data);

    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const MeshData& data() const { return data_; }
    const std::optional<Shape>& shape() const { return shape_; }
    size_t subMeshCount() const { return data_.subMeshCount(); }
    const Bounds& bounds() const { return bounds_; }
    // Half the diagonal of the bounds, around their centre.
    float boundingRadius() const { return radius_; }

    // The mesh's id on `device`, uploading it first if this device (generation) has not got it.
    uint32_t deviceMesh(RenderDevice& device, uint64_t deviceGeneration) const;

private:
    Mesh(MeshData data, std::optional<Shape> shape);

    MeshData data_;
    std::optional<Shape> shape_;
    Bounds bounds_;
    float radius_ = 0.0f;
    mutable uint32_t deviceMesh_ = 0;
    mutable uint64_t deviceGeneration_ = 0;
};

}  // namespace skipper
