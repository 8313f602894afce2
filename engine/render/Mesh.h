#pragma once
// A mesh as renderers share it: the vertex arrays, and how a procedural one was made so scene files
// can name it ({"shape": "box", "size": [1, 2, 3]}) instead of storing vertices.
// Procedural meshes with the same shape and parameters are one mesh, made once while anything
// uses it. The renderer uploads a mesh to its device the first time it is drawn there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"
#include "engine/render/MeshShape.h"

namespace skipper {

class RenderDevice;

class Mesh {
public:
    using Shape = MeshShape;

    // The shared mesh of a registered shape (see MeshFactory). Throws std::invalid_argument for an
    // unknown shape or bad sizes.
    static std::shared_ptr<const Mesh> procedural(const Shape& shape);
    static std::shared_ptr<const Mesh> box(const glm::vec3& size = glm::vec3(1.0f));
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

    // Far off, a coarser copy (MeshSimplifier) with its vertices merged in cubes of farCell():
    // drawn where such a cube is about a pixel on screen, the difference cannot be seen.
    static constexpr float kFarCellShare = 1.0f / 4.0f;  // of the bounding radius
    float farCell() const { return radius_ * kFarCellShare; }
    // The far copy's id on `device`, or deviceMesh's where the copy would save little.
    uint32_t farDeviceMesh(RenderDevice& device, uint64_t deviceGeneration) const;

private:
    Mesh(MeshData data, std::optional<Shape> shape);

    MeshData data_;
    std::optional<Shape> shape_;
    Bounds bounds_;
    float radius_ = 0.0f;
    mutable uint32_t deviceMesh_ = 0;
    mutable uint64_t deviceGeneration_ = 0;
    // Made at its first use: most meshes are never far.
    mutable std::optional<MeshData> far_;
    mutable bool farWorthIt_ = false;
    mutable uint32_t farDeviceMesh_ = 0;
    mutable uint64_t farDeviceGeneration_ = 0;
};

}  // namespace skipper
