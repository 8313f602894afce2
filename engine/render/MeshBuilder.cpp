/*
 * Turns faces, polygons and round solids into vertex and index arrays, collected in mesh_ until
 * finish() hands them over. The shape methods end in addVertex, which applies the current
 * transform and color, and addTriangle, which drops triangles without area and keeps the winding
 * right under a mirroring transform. Transform, color and sub-mesh start last from call to call,
 * so they have to be set before the geometry they are meant for. Flat faces get vertices of their
 * own to keep edges sharp, while the sides of a frustum share theirs.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

namespace skipper {

namespace {

// Area below this (in square scene units, twice the area) counts as a degenerate triangle.
constexpr float kMinDoubleArea = 1e-10f;

// Corners (0,0,0), (1,0,0), (1,1,0), (0,1,0) have the diagonals (1,1,0) and (-1,1,0), whose cross
// is (0,0,2), so the result is (0,0,1).
glm::vec3 faceNormal(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3) {
    // The cross of the diagonals is the quad's normal, and stays right when two corners meet.
    const glm::vec3 n = glm::cross(p2 - p0, p3 - p1);
    const float len = glm::length(n);
    // A quad without area gives the zero vector instead of a division by zero; addFlatQuad and the
    // colored addQuadFacing test for exactly that value.
    return len > 0.0f ? n / len : glm::vec3(0.0f);
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

void MeshBuilder::setTransform(const glm::mat4& transform) {
    transform_ = transform;
    const glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular to the surface when the scale is uneven:
    // doubling x takes the normal (1,1,0) to (0.5,1,0) before it is normalized. The linear part
    // therefore has to be invertible.
    normalMatrix_ = glm::transpose(glm::inverse(linear));
    mirrored_ = glm::determinant(linear) < 0.0f;
}

// The run covers the indices added since the previous call. With 36 indices, a call here, 12 more
// and then finish(), the runs are {0, 36} and {36, 12}.
void MeshBuilder::nextSubMesh() {
    const uint32_t end = static_cast<uint32_t>(mesh_.indices.size());
    mesh_.subMeshes.push_back(SubMesh{subMeshStart_, end - subMeshStart_});
    subMeshStart_ = end;
}

// Pushes to three arrays together, which keeps them equally long as MeshData::validate() demands.
// The normal need not have length 1, but it must not be zero, which cannot be normalized.
uint32_t MeshBuilder::addVertex(const glm::vec3& position, const glm::vec3& normal) {
    mesh_.positions.push_back(glm::vec3(transform_ * glm::vec4(position, 1.0f)));
    mesh_.normals.push_back(glm::normalize(normalMatrix_ * normal));
    mesh_.colors.push_back(color_);
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = mesh_.positions;
    // The length of the cross product is twice the area, measured after the transform. at() throws
    // std::out_of_range for an index without a vertex, so the vertices have to be added first.
    if (glm::length(glm::cross(p.at(b) - p.at(a), p.at(c) - p.at(a))) < kMinDoubleArea) return;
    mesh_.indices.push_back(a);
    // Vertices are already transformed; a mirroring transform reverses the winding.
    mesh_.indices.push_back(mirrored_ ? c : b);
    mesh_.indices.push_back(mirrored_ ? b : c);
}

void MeshBuilder::addFlatTriangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
    const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    // Tested before the vertices are added, so a triangle rejected here leaves nothing behind.
    if (glm::length(n) < kMinDoubleArea) return;
    const glm::vec3 normal = glm::normalize(n);
    const uint32_t a = addVertex(p0, normal);
    const uint32_t b = addVertex(p1, normal);
    const uint32_t c = addVertex(p2, normal);
    addTriangle(a, b, c);
}

void MeshBuilder::addFlatQuad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3) {
    const glm::vec3 normal = faceNormal(p0, p1, p2, p3);
    if (normal == glm::vec3(0.0f)) return;
    // Each half keeps its own vertices only when it has area, so no stray vertices remain.
    const bool firstHalf = glm::length(glm::cross(p1 - p0, p2 - p0)) >= kMinDoubleArea;
    const bool secondHalf = glm::length(glm::cross(p2 - p0, p3 - p0)) >= kMinDoubleArea;
    if (!firstHalf && !secondHalf) return;
    // Both halves share the diagonal p0-p2: a full quad costs 4 vertices and 6 indices, one with
    // two adjacent corners in the same place 3 and 3.
    const uint32_t a = addVertex(p0, normal);
    const uint32_t c = addVertex(p2, normal);
    if (firstHalf) addTriangle(a, addVertex(p1, normal), c);
    if (secondHalf) addTriangle(a, c, addVertex(p3, normal));
}

void MeshBuilder::addQuadFacing(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                const glm::vec3& outward) {
    // Reversing the corners flips the normal, but also splits the quad along p1-p3 instead of
    // p0-p2, which shows when the corners are not coplanar.
    if (glm::dot(faceNormal(p0, p1, p2, p3), outward) >= 0.0f)
        addFlatQuad(p0, p1, p2, p3);
    else
        addFlatQuad(p3, p2, p1, p0);
}

void MeshBuilder::addQuadFacing(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                const glm::vec3& outward, const CornerColors& colors) {
    glm::vec3 normal = faceNormal(p0, p1, p2, p3);
    if (normal == glm::vec3(0.0f)) return;
    std::array<glm::vec3, 4> corner{p0, p1, p2, p3};
    CornerColors color = colors;
    if (glm::dot(normal, outward) < 0.0f) {
        std::reverse(corner.begin(), corner.end());
        // The colors turn round together with the corners, so a corner keeps the color it was
        // given.
        std::reverse(color.begin(), color.end());
        normal = -normal;
    }
    // addVertex reads its color from color_, so that is borrowed for the four corners and put back
    // for whatever is added next.
    const glm::vec4 kept = color_;
    uint32_t v[4];
    for (size_t k = 0; k < 4; ++k) {
        color_ = color[k];
        v[k] = addVertex(corner[k], normal);
    }
    color_ = kept;
    addTriangle(v[0], v[1], v[2]);
    addTriangle(v[0], v[2], v[3]);
}

void MeshBuilder::addConvexPolygon(const std::vector<glm::vec3>& points, const glm::vec3& outward) {
    // A fan of n points makes up to n - 2 triangles. Writing i + 1 < size() avoids subtracting
    // from an unsigned size, which would wrap around for an empty list.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const glm::vec3 n = glm::cross(points[i] - points[0], points[i + 1] - points[0]);
        if (glm::dot(n, outward) >= 0.0f)
            addFlatTriangle(points[0], points[i], points[i + 1]);
        else
            addFlatTriangle(points[0], points[i + 1], points[i]);
    }
}

void MeshBuilder::addFlatPolygon(const std::vector<glm::vec2>& pointsXZ, float y) {
    std::vector<glm::vec3> p;
    for (const glm::vec2& q : pointsXZ) p.emplace_back(q.x, y, q.y);
    if (p.size() >= 3) addConvexPolygon(p, glm::vec3(0.0f, 1.0f, 0.0f));
}

std::vector<glm::vec2> MeshBuilder::clipToX(const std::vector<glm::vec2>& polygon, float lo, float hi) {
    // Walks the polygon's edges and keeps the part on one side of x = edge: side 1 keeps larger x,
    // side -1 smaller x. Points on the line count as inside.
    auto clip = [](const std::vector<glm::vec2>& poly, float edge, float side) {
        std::vector<glm::vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const glm::vec2 a = poly[i], c = poly[(i + 1) % poly.size()];
            const bool aIn = (a.x - edge) * side >= 0.0f, cIn = (c.x - edge) * side >= 0.0f;
            if (aIn) out.push_back(a);
            // The edge crosses the line, so the crossing point is added. From (0,0) to (4,2) with
            // the line at x = 1 the share is 0.25 and the point (1, 0.5). The divisor is not zero,
            // because ends on different sides differ in x.
            if (aIn != cIn) out.push_back(glm::mix(a, c, (edge - a.x) / (c.x - a.x)));
        }
        return out;
    };
    return clip(clip(polygon, lo, 1.0f), hi, -1.0f);
}

// The corner orders below are chosen so that the quads wind outward for the corner layout of
// BlockCorners; another layout would turn faces inside out.
void MeshBuilder::addBlock(const BlockCorners& c, unsigned faces) {
    if (faces & MinY) addFlatQuad(c[0], c[1], c[2], c[3]);
    if (faces & MaxY) addFlatQuad(c[4], c[7], c[6], c[5]);
    if (faces & MinZ) addFlatQuad(c[0], c[4], c[5], c[1]);
    if (faces & MaxZ) addFlatQuad(c[3], c[2], c[6], c[7]);
    if (faces & MinX) addFlatQuad(c[0], c[3], c[7], c[4]);
    if (faces & MaxX) addFlatQuad(c[1], c[5], c[6], c[2]);
}

void MeshBuilder::addBox(const glm::vec3& centre, const glm::vec3& size, unsigned faces) {
    const glm::vec3 lo = centre - size * 0.5f;
    const glm::vec3 hi = centre + size * 0.5f;
    addBlock({glm::vec3(lo.x, lo.y, lo.z), glm::vec3(hi.x, lo.y, lo.z), glm::vec3(hi.x, lo.y, hi.z),
              glm::vec3(lo.x, lo.y, hi.z), glm::vec3(lo.x, hi.y, lo.z), glm::vec3(hi.x, hi.y, lo.z),
              glm::vec3(hi.x, hi.y, hi.z), glm::vec3(lo.x, hi.y, hi.z)},
             faces);
}

void MeshBuilder::addFrustum(const glm::vec3& base, float bottomRadius, float topRadius, float height, int segments,
                             bool bottomCap, bool topCap) {
    if (segments < 3)
        throw std::invalid_argument("MeshBuilder::addFrustum in '" + mesh_.name + "': " + std::to_string(segments) +
                                    " segments, need at least 3");
    // The side normal leans out by the slope of the side.
    const float slope = (bottomRadius - topRadius) / height;
    const glm::vec3 top = base + glm::vec3(0.0f, height, 0.0f);
    const float step = glm::two_pi<float>() / float(segments);

    // Sides: each column shares its two vertices with the next (smooth shading).
    for (int i = 0; i <= segments; ++i) {
        // The last column wraps to angle 0 and so lands exactly on the first, leaving no crack
        // from rounding.
        const float a = step * float(i % segments);
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        // For radii 1 and 0 and height 2 the slope is 0.5, and (1, 0.5) is perpendicular to the
        // side's direction (-1, 2). addVertex normalizes it.
        const glm::vec3 n(dir.x, slope, dir.z);
        const uint32_t lo = addVertex(base + dir * bottomRadius, n);
        addVertex(top + dir * topRadius, n);
        if (i == 0) continue;
        // Relies on the columns being added as bottom, top pairs with nothing in between. At the
        // tip of a cone prevHi and hi coincide, and addTriangle drops that triangle.
        const uint32_t prevLo = lo - 2, prevHi = lo - 1, hi = lo + 1;
        addTriangle(prevLo, prevHi, hi);
        addTriangle(prevLo, hi, lo);
    }

    // Caps get their own ring of vertices, since their normals point straight up or down and not
    // outward like those of the sides.
    auto cap = [&](const glm::vec3& centre, float radius, bool up) {
        if (radius <= 0.0f) return;
        const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
        const uint32_t c = addVertex(centre, n);
        const uint32_t ring = static_cast<uint32_t>(vertexCount());
        for (int i = 0; i < segments; ++i) {
            const float a = step * float(i);
            addVertex(centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius, n);
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t v0 = ring + uint32_t(i), v1 = ring + uint32_t((i + 1) % segments);
            if (up)
                addTriangle(c, v1, v0);
            else
                addTriangle(c, v0, v1);
        }
    };
    if (bottomCap) cap(base, bottomRadius, false);
    if (topCap) cap(top, topRadius, true);
}

MeshData MeshBuilder::finish() {
    // Close the last sub-mesh only if an earlier one was closed; otherwise the mesh has one.
    if (!mesh_.subMeshes.empty()) nextSubMesh();
    // The builder can be used again afterwards: it keeps its name, color and transform, and starts
    // with empty arrays at index 0.
    MeshData out = std::move(mesh_);
    mesh_ = MeshData{};
    mesh_.name = out.name;
    subMeshStart_ = 0;
    return out;
}

}  // namespace skipper
