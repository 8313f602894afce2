#pragma once
// Builds a MeshData from flat-shaded faces and round solids, in the current color, sub-mesh and
// transform. MeshFactory's shapes are made with it; game code can make its own the same way.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace skipper {

class MeshBuilder {
public:
    // Corners of a six-faced block: bottom ring then top ring, each in the order
    // (-x,-z), (+x,-z), (+x,+z), (-x,+z). Corners may coincide (a wedge); empty faces are skipped.
    using BlockCorners = std::array<glm::vec3, 8>;

    enum Face : unsigned {
        MinX = 1u << 0,
        MaxX = 1u << 1,
        MinY = 1u << 2,
        MaxY = 1u << 3,
        MinZ = 1u << 4,
        MaxZ = 1u << 5,
        AllFaces = 63u,
    };

    explicit MeshBuilder(std::string name);

    void setColor(const glm::vec4& color) { color_ = color; }
    // Applies to everything added afterwards (points and normals).
    void setTransform(const glm::mat4& transform);
    const glm::mat4& transform() const { return transform_; }
    // Closes the current sub-mesh and starts the next one. Sub-mesh numbers stay as called,
    // so an empty one is kept rather than shifting the rest.
    void nextSubMesh();

    // Raw access, in the current transform and color.
    uint32_t addVertex(const glm::vec3& position, const glm::vec3& normal);
    // Skips zero-area triangles so every triangle has a usable face normal.
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);

    // A flat triangle or quad, corners in winding order (cross(p1 - p0, p2 - p0) points out).
    void addFlatTriangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2);
    void addFlatQuad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3);
    // The same, wound so that the face looks toward `outward` whatever the corner order.
    void addQuadFacing(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                       const glm::vec3& outward);
    // A flat quad with a color of its own at each corner (in the corners' order), blended across
    // it: a soft edge or a fade without a texture.
    using CornerColors = std::array<glm::vec4, 4>;
    void addQuadFacing(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                       const glm::vec3& outward, const CornerColors& colors);

    // A flat convex polygon of coplanar points, fanned from its first point, facing `outward`.
    void addConvexPolygon(const std::vector<glm::vec3>& points, const glm::vec3& outward);
    // The same lying flat at height `y`, given in (x, z), facing up; fewer than three points: nothing.
    void addFlatPolygon(const std::vector<glm::vec2>& pointsXZ, float y);
    // The part of a convex polygon with lo <= x <= hi.
    static std::vector<glm::vec2> clipToX(const std::vector<glm::vec2>& polygon, float lo, float hi);

    void addBlock(const BlockCorners& corners, unsigned faces = AllFaces);
    void addBox(const glm::vec3& centre, const glm::vec3& size, unsigned faces = AllFaces);
    // A round solid on the y axis from `baseY` up by `height`: smooth sides, flat caps.
    // A top radius of 0 makes a cone (no top cap).
    void addFrustum(const glm::vec3& baseCentre, float bottomRadius, float topRadius, float height, int segments,
                    bool bottomCap = true, bool topCap = true);

    size_t vertexCount() const { return mesh_.positions.size(); }
    MeshData finish();

private:
    MeshData mesh_;
    glm::vec4 color_{1.0f};
    glm::mat4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    bool mirrored_ = false;
    uint32_t subMeshStart_ = 0;
};

}  // namespace skipper
