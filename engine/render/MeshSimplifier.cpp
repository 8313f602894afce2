/*
 * Simplifies by vertex clustering in two passes. The first puts every vertex in a cube and sums
 * the positions per cube; the second walks the triangles and makes output vertices as they are
 * needed, so the sums must be complete before it starts. Output vertices are shared between
 * sub-meshes, while repeated triangles are looked for within one sub-mesh. Normals add up during
 * the second pass and are brought to unit length at the end.
 */
#include "engine/render/MeshSimplifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace skipper {

namespace {
// A facing rounded to one of 26 directions (each axis -1, 0 or 1): faces turned alike merge.
glm::ivec3 facing(const glm::vec3& n) {
    // Scaled so the largest component becomes 0.75, an axis counts once it exceeds two thirds of
    // the largest: (0.6, 0.8, 0) gives (1, 1, 0), but (0.3, 1, 0) gives (0, 1, 0). The 1e-6 keeps
    // a zero normal from dividing by zero.
    const float m = std::max({std::abs(n.x), std::abs(n.y), std::abs(n.z), 1e-6f});
    return glm::ivec3(glm::round(n / m * 0.75f));
}
using CellKey = std::tuple<int, int, int>;
}  // namespace

MeshData MeshSimplifier::clustered(const MeshData& mesh, float cell) {
    // Written as a negation so that NaN is refused too.
    if (!(cell > 0.0f)) throw std::invalid_argument("MeshSimplifier::clustered: the cell must be positive");
    const Bounds bounds = mesh.bounds();
    const size_t count = mesh.vertexCount();
    // Each vertex's cube, and each cube's point: the mean of its vertices, so a part keeps its middle.
    std::vector<int> cubeOf(count);
    std::map<CellKey, int> cubes;
    std::vector<glm::vec3> sum;
    std::vector<int> members;
    for (size_t i = 0; i < count; ++i) {
        // Counted from the lowest corner of the bounds: with a cell of 2, an offset of 3.9 falls
        // in cube 1 and 4.0 in cube 2.
        const glm::ivec3 c(glm::floor((mesh.positions[i] - bounds.min) / cell));
        // sum.size() is the next free cube number and is used only if the key is new, so sum and
        // members must grow together.
        const auto [it, added] = cubes.try_emplace({c.x, c.y, c.z}, int(sum.size()));
        if (added) {
            sum.emplace_back(0.0f);
            members.push_back(0);
        }
        cubeOf[i] = it->second;
        sum[size_t(it->second)] += mesh.positions[i];
        ++members[size_t(it->second)];
    }

    MeshData out;
    out.name = mesh.name;
    // A vertex of the result per cube, color and facing.
    using VertexKey = std::tuple<int, int, int, int, std::array<int, 4>>;
    std::map<VertexKey, uint32_t> vertices;
    auto vertexFor = [&](uint32_t i) {
        const glm::ivec3 f = facing(mesh.normals[i]);
        const glm::vec4 c = mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[i];
        // Colors are compared in steps of 1/255; the output vertex keeps the unrounded color of
        // the first vertex that made it.
        const std::array<int, 4> rgba{int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                                      int(std::lround(c.b * 255)), int(std::lround(c.a * 255))};
        const auto [it, added] = vertices.try_emplace({cubeOf[i], f.x, f.y, f.z, rgba}, uint32_t(out.positions.size()));
        if (added) {
            const int cube = cubeOf[i];
            out.positions.push_back(sum[size_t(cube)] / float(members[size_t(cube)]));
            out.normals.emplace_back(0.0f);
            if (!mesh.colors.empty()) out.colors.push_back(c);
        }
        // Added once per triangle corner, so a normal used by more triangles weighs more.
        out.normals[it->second] += mesh.normals[i];
        return it->second;
    };

    for (size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const SubMesh sm = mesh.subMesh(s);
        const uint32_t first = uint32_t(out.indices.size());
        std::set<std::array<uint32_t, 3>> kept;
        for (uint32_t t = sm.firstIndex; t + 3 <= sm.firstIndex + sm.indexCount; t += 3) {
            const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            // Two corners in one cube leave a line or a point. Testing this before vertexFor keeps
            // such triangles from making vertices.
            if (cubeOf[a] == cubeOf[b] || cubeOf[b] == cubeOf[c] || cubeOf[a] == cubeOf[c]) continue;
            const std::array<uint32_t, 3> tri{vertexFor(a), vertexFor(b), vertexFor(c)};
            // A triangle the snapping turned far round (or inside out) was a sliver: leave it out.
            const glm::vec3 &pa = out.positions[tri[0]], &pb = out.positions[tri[1]], &pc = out.positions[tri[2]];
            const glm::vec3 was =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            const glm::vec3 now = glm::cross(pb - pa, pc - pa);
            // The dot product is the cosine times both lengths, so 0.7 allows a turn of about 45
            // degrees. The strict comparison also drops triangles without area, where both sides
            // are 0.
            if (!(glm::dot(was, now) > 0.7f * glm::length(was) * glm::length(now))) continue;
            // The same triangle once, whichever corner it starts at.
            const size_t low = size_t(std::min_element(tri.begin(), tri.end()) - tri.begin());
            // Rotating keeps the winding: (7, 2, 5) becomes (2, 5, 7), while its reverse (7, 5, 2)
            // becomes (2, 7, 5) and stays as a separate back face.
            const std::array<uint32_t, 3> key{tri[low], tri[(low + 1) % 3], tri[(low + 2) % 3]};
            if (!kept.insert(key).second) continue;
            out.indices.insert(out.indices.end(), tri.begin(), tri.end());
        }
        // Added even when no triangle was kept, so sub-mesh numbers still match the list of
        // materials.
        out.subMeshes.push_back({first, uint32_t(out.indices.size()) - first});
    }
    if (out.subMeshes.size() == 1) out.subMeshes.clear();
    for (glm::vec3& n : out.normals) {
        // Opposite normals can cancel out; up then stands in for a direction that cannot be
        // computed.
        const float l = glm::length(n);
        n = l > 1e-6f ? n / l : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    return out;
}

}  // namespace skipper
