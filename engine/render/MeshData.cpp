/*
 * Answers questions about a mesh's vertex arrays, checks that they agree with each other, and
 * joins one mesh onto another. An empty subMeshes list stands for a single run over the whole
 * index array; subMeshCount() and subMesh() hide that from callers, and append() makes the run
 * explicit when a second one joins it. The arrays are public and can be changed freely, so
 * validate() is what establishes that they fit together.
 */
#include "engine/render/MeshData.h"

#include <cmath>
#include <stdexcept>

namespace skipper {

namespace {

std::string meshLabel(const MeshData& mesh) {
    return "mesh '" + (mesh.name.empty() ? std::string("(unnamed)") : mesh.name) + "'";
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

size_t MeshData::subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }

// Returns a copy, because the implicit sub-mesh is not stored anywhere. A mesh without indices
// still has sub-mesh 0, which is {0, 0}.
SubMesh MeshData::subMesh(size_t index) const {
    if (index >= subMeshCount())
        throw std::out_of_range(meshLabel(*this) + " has " + std::to_string(subMeshCount()) +
                                " sub-mesh(es), asked for sub-mesh " + std::to_string(index));
    if (subMeshes.empty()) return SubMesh{0, static_cast<uint32_t>(indices.size())};
    return subMeshes[index];
}

Bounds MeshData::bounds() const {
    if (positions.empty()) return {};
    // Starts from a real position; starting from the zero box would pull the origin into the
    // bounds of a mesh that lies away from it.
    Bounds b{positions.front(), positions.front()};
    for (const glm::vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// The order matters: the array sizes are compared first, so the vertex loop can read normals[i]
// without going past the end. Stops at the first problem found.
void MeshData::validate() const {
    const std::string label = meshLabel(*this);
    if (normals.size() != positions.size())
        throw std::invalid_argument(label + ": " + std::to_string(normals.size()) + " normals for " +
                                    std::to_string(positions.size()) + " positions");
    if (!colors.empty() && colors.size() != positions.size())
        throw std::invalid_argument(label + ": " + std::to_string(colors.size()) + " colors for " +
                                    std::to_string(positions.size()) + " positions");
    if (indices.size() % 3 != 0)
        throw std::invalid_argument(label + ": " + std::to_string(indices.size()) +
                                    " indices is not a whole number of triangles");
    for (size_t i = 0; i < positions.size(); ++i) {
        if (!finite(positions[i]) || !finite(normals[i]))
            throw std::invalid_argument(label + ": vertex " + std::to_string(i) +
                                        " has a non-finite position or normal");
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= positions.size())
            throw std::invalid_argument(label + ": index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                                        ", past the last vertex " + std::to_string(positions.size()) + " - 1");
    }
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const SubMesh& sm = subMeshes[s];
        // Summed in 64 bits, as a large firstIndex plus indexCount could wrap around in 32 bits
        // and look as if it were in range.
        const uint64_t end = uint64_t(sm.firstIndex) + sm.indexCount;
        if (end > indices.size() || sm.firstIndex % 3 != 0 || sm.indexCount % 3 != 0)
            throw std::invalid_argument(label + ": sub-mesh " + std::to_string(s) + " covers indices " +
                                        std::to_string(sm.firstIndex) + ".." + std::to_string(end) + " of " +
                                        std::to_string(indices.size()) +
                                        " (must be whole triangles inside the index array)");
    }
}

// The other mesh must be a different object, since its arrays are read while this one's grow.
void MeshData::append(const MeshData& other, const glm::mat4& transform) {
    // Both sizes are taken before anything is added; they are the shifts for the other mesh's
    // indices and sub-meshes. With 8 vertices here, its index 2 becomes 10.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    const uint32_t indexBase = static_cast<uint32_t>(indices.size());
    const glm::mat3 linear(transform);
    // Normals go through the inverse transpose, which keeps them perpendicular under uneven scale,
    // so the transform has to be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const bool mirrored = glm::determinant(linear) < 0.0f;

    // Keep colors per vertex for both halves once either side has them.
    if (colors.empty() && !other.colors.empty()) colors.assign(positions.size(), glm::vec4(1.0f));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        normals.push_back(glm::normalize(normalMatrix * other.normals.at(i)));
        if (!colors.empty()) colors.push_back(other.colors.empty() ? glm::vec4(1.0f) : other.colors.at(i));
    }
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        // When mirrored, (a, b, c) is stored as (a, c, b).
        indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
    }

    // Sub-meshes: make ours explicit, then add the other's shifted past our indices.
    if (subMeshes.empty() && indexBase > 0) subMeshes.push_back(SubMesh{0, indexBase});
    // Joining a plain mesh of 12 indices to a plain one of 36 gives {0, 36} and {36, 12}. A mesh
    // without indices still adds an empty run, so sub-mesh numbers follow the count of the mesh
    // that was appended.
    for (size_t s = 0; s < other.subMeshCount(); ++s) {
        SubMesh sm = other.subMesh(s);
        sm.firstIndex += indexBase;
        subMeshes.push_back(sm);
    }
    if (subMeshes.size() == 1) subMeshes.clear();  // a single sub-mesh is the implicit one
}

}  // namespace skipper
