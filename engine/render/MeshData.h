#pragma once
// Plain vertex arrays of a mesh, as built on the CPU and handed to a RenderDevice.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface, along the
// vertex normals. Seen from outside through the engine's left-handed camera that is clockwise on
// screen, which is what the GL backend treats as front-facing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace skipper {

// A contiguous run of indices drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 size() const { return max - min; }
    glm::vec3 centre() const { return (min + max) * 0.5f; }
};

class MeshData {
public:
    std::string name;  // used in error messages
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position
    std::vector<glm::vec4> colors;   // empty (all white) or one per position
    std::vector<uint32_t> indices;   // triangles
    std::vector<SubMesh> subMeshes;  // empty: one sub-mesh covering every index

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }

    size_t subMeshCount() const;
    // Throws std::out_of_range naming the mesh when index >= subMeshCount().
    SubMesh subMesh(size_t index) const;

    // Axis-aligned box around every position (zero box for an empty mesh).
    Bounds bounds() const;

    // Throws std::invalid_argument saying which mesh and what is wrong: array sizes that disagree,
    // an index out of range, a partial triangle, a sub-mesh outside the indices, a NaN position.
    void validate() const;

    // Appends another mesh moved by `transform`; its sub-meshes follow this mesh's. A mirroring
    // transform flips the triangles so the winding rule still holds.
    void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
};

}  // namespace skipper
