/*
 * Checks how mesh data is validated, joined, mirrored and built up face by face. A small
 * hand-written triangle is the good starting point for the fault cases, while box and car meshes
 * supply geometry whose sizes and index ranges can be worked out beforehand. Results are judged by
 * bounds, index ranges and the shared helpers for well-formedness and signed volume. A builder is
 * given its transform, faces and sub-mesh breaks first, and finish() then hands over the mesh.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshFactory.h"
#include "game/presentation/CarMesh.h"
#include "support/MeshGeometry.h"

namespace skipper {
namespace {

using test::signedVolume;
using test::wellFormed;

// The points are ordered so that cross(p1 - p0, p2 - p0) is (0, 0, -1), agreeing with the normals.
// Colors and sub-meshes are left out, so a case can add either one as its single fault.
MeshData triangle() {
    MeshData m;
    m.name = "tri";
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m.indices = {0, 1, 2};
    return m;
}

TEST(MeshData, ValidateNamesTheMeshAndTheFault) {
    struct Case {
        const char* expectText;
        std::function<void(MeshData&)> spoil;
    } cases[] = {
        {"2 normals for 3 positions", [](MeshData& m) { m.normals.pop_back(); }},
        {"1 colors for 3 positions", [](MeshData& m) { m.colors = {glm::vec4(1)}; }},
        {"index 2 is 3", [](MeshData& m) { m.indices[2] = 3; }},
        {"4 indices", [](MeshData& m) { m.indices.push_back(0); }},
        {"vertex 1 has a non-finite", [](MeshData& m) { m.positions[1].y = std::nanf(""); }},
        {"sub-mesh 1 covers indices 3..6",
         [](MeshData& m) {
             // A range is a first index and a count, with the end exclusive: {3, 3} is 3..6, past
             // the triangle's three indices. The first range is valid, so the message has to name
             // sub-mesh 1.
             m.subMeshes = {{0, 3}, {3, 3}};
         }},
        {"sub-mesh 0 covers indices 1..4",
         [](MeshData& m) {
             m.subMeshes = {{1, 3}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectText);
        MeshData m = triangle();
        // The untouched mesh has to pass first, or the throw below could come from something other
        // than the spoiled field.
        m.validate();
        c.spoil(m);
        try {
            m.validate();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("mesh 'tri'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expectText), std::string::npos) << what;
        }
    }
}

TEST(MeshData, SubMeshOutOfRangeIsAnError) {
    const MeshData m = triangle();
    // Without a sub-mesh list the whole mesh counts as sub-mesh 0, so number 1 is already out of
    // range.
    EXPECT_EQ(m.subMeshCount(), 1u);
    EXPECT_EQ(m.subMesh(0).indexCount, 3u);
    EXPECT_THROW(m.subMesh(1), std::out_of_range);
}

TEST(MeshData, AppendMovesGeometryAndKeepsBothSubMeshLists) {
    MeshData a = MeshFactory::box({1, 1, 1});
    const size_t boxIndices = a.indices.size();
    const MeshData car = CarMesh::build(CarStyle::Sedan, glm::vec4(1));
    a.append(car, glm::translate(glm::mat4(1), glm::vec3(10, 0, 0)));

    EXPECT_TRUE(wellFormed(a));
    EXPECT_EQ(a.subMeshCount(), 1u + car.subMeshCount());
    EXPECT_EQ(a.subMesh(0).indexCount, boxIndices);
    // The car's ranges move up by the box's index count; unshifted, its first sub-mesh would draw
    // box triangles.
    EXPECT_EQ(a.subMesh(1).firstIndex, boxIndices);
    EXPECT_NEAR(a.bounds().max.x, 10.0f + car.bounds().max.x, 1e-4f);
    EXPECT_EQ(a.colors.size(), a.positions.size()) << "the box's vertices get white";
}

TEST(MeshData, MirroringKeepsTrianglesFacingOut) {
    // Negating one axis turns triangles inside out unless their winding is reversed too. The box
    // holds 2 * 3 * 4 = 24, and unreversed winding would give -24.
    const glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    MeshData appended;
    appended.append(MeshFactory::box({2, 3, 4}), mirror);
    MeshBuilder built("mirrored box");
    built.setTransform(mirror);
    built.addBox(glm::vec3(0), {2, 3, 4});

    for (const MeshData& m : {appended, built.finish()}) {
        EXPECT_TRUE(wellFormed(m));
        EXPECT_NEAR(signedVolume(m), 24.0f, 1e-3f);
    }
}

TEST(MeshBuilder, SubMeshNumbersStayPutEvenWhenOneIsEmpty) {
    MeshBuilder b("parts");
    b.addBox(glm::vec3(0), glm::vec3(1));
    // The first call ends slot 0 and the second ends slot 1 with no indices, so the next box lands
    // in slot 2.
    b.nextSubMesh();
    b.nextSubMesh();  // nothing in slot 1
    b.addBox(glm::vec3(3, 0, 0), glm::vec3(1));
    const MeshData m = b.finish();
    ASSERT_EQ(m.subMeshCount(), 3u);
    EXPECT_EQ(m.subMesh(1).indexCount, 0u);
    EXPECT_EQ(m.subMesh(2).indexCount, m.subMesh(0).indexCount);
    EXPECT_TRUE(wellFormed(m));
}

TEST(MeshBuilder, DegenerateFacesLeaveNoTrianglesOrStrayVertices) {
    MeshBuilder b("flat");
    const glm::vec3 p(1, 2, 3);
    b.addFlatQuad(p, p, p + glm::vec3(1, 0, 0), p + glm::vec3(2, 0, 0));  // all on one line
    b.addFlatTriangle(p, p, p);
    EXPECT_EQ(b.vertexCount(), 0u);
    EXPECT_THROW(b.addFrustum(glm::vec3(0), 1, 1, 1, 2), std::invalid_argument);
}

// A convex polygon is fanned into faces that look the way asked, whatever its winding; clipped to
// a band of x it keeps what lies inside, cut where its edges cross.
TEST(MeshBuilder, PolygonsFaceOutwardAndClipToABandOfX) {
    for (float y : {1.0f, -1.0f}) {
        MeshBuilder b("square");
        // In this order the points' cross product is (0, -1, 0), so the pass with y = 1 asks for
        // the side opposite to their winding. Four points fan into two triangles, hence 6 indices.
        const std::vector<glm::vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
        b.addConvexPolygon(square, {0, y, 0});
        MeshData m = b.finish();
        ASSERT_EQ(m.indices.size(), 6u);
        for (const glm::vec3& n : m.normals) EXPECT_EQ(n, glm::vec3(0, y, 0));
    }
    MeshBuilder flat("deck");
    flat.addFlatPolygon({{0, 0}, {1, 0}}, 2.0f);
    EXPECT_EQ(flat.vertexCount(), 0u) << "two points make no polygon";
    flat.addFlatPolygon({{0, 0}, {1, 0}, {1, 1}}, 2.0f);
    const MeshData deck = flat.finish();
    for (const glm::vec3& p : deck.positions) EXPECT_EQ(p.y, 2.0f);
    for (const glm::vec3& n : deck.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));

    struct Case {
        const char* what;
        float lo, hi;
        std::vector<glm::vec2> kept;
    };
    // Cut at x = 0.25, the edge from (0, -1) to (1, 0) gives y = -0.75. The band -0.5..0.5 loses
    // the tips (1, 0) and (-1, 0) and gains two cut points for each, which makes six.
    const std::vector<glm::vec2> diamond{{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const Case cases[] = {
        {"all inside", -2, 2, diamond},
        {"the right part", 0.25f, 2, {{0.25f, -0.75f}, {1, 0}, {0.25f, 0.75f}}},
        {"a band across the middle",
         -0.5f,
         0.5f,
         {{0, -1}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 1}, {-0.5f, 0.5f}, {-0.5f, -0.5f}}},
        {"nothing", 2, 3, {}},
    };
    for (const Case& c : cases) {
        const std::vector<glm::vec2> kept = MeshBuilder::clipToX(diamond, c.lo, c.hi);
        ASSERT_EQ(kept.size(), c.kept.size()) << c.what;
        // Each expected point may sit anywhere in the result, so the clipped polygon is free to
        // start at another corner.
        for (const glm::vec2& p : c.kept)
            EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](glm::vec2 q) { return glm::distance(p, q) < 1e-5f; }))
                << c.what << ": " << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace skipper
