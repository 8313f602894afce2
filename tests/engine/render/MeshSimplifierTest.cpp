#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshSimplifier.h"
#include "support/MeshGeometry.h"

namespace skipper {
namespace {

using test::wellFormed;

TEST(MeshSimplifier, AFineSurfaceKeepsItsOutlineAndFacingInFarFewerTriangles) {
    const MeshData fine = MeshFactory::plane({10, 10}, {40, 40});  // 3,200 triangles
    const MeshData coarse = MeshSimplifier::clustered(fine, 2.5f);
    EXPECT_TRUE(wellFormed(coarse));
    EXPECT_LE(coarse.triangleCount(), 50u);
    // Each cube's point is its vertices' mean: the outline comes in by less than one cube.
    const Bounds was = fine.bounds(), now = coarse.bounds();
    for (int a = 0; a < 3; ++a) {
        EXPECT_LE(now.min[a] - was.min[a], 2.5f);
        EXPECT_LE(was.max[a] - now.max[a], 2.5f);
        EXPECT_GE(now.min[a], was.min[a]);
        EXPECT_LE(now.max[a], was.max[a]);
    }
    for (const glm::vec3& n : coarse.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
}

TEST(MeshSimplifier, SubMeshesAndColorBandsStayApart) {
    // A hull of two colors, its deck a sub-mesh of its own: a cube at their seam keeps one vertex
    // per color, and the sub-meshes their order.
    MeshData hull = MeshFactory::cylinder(2, 6, 48);
    hull.colors.assign(hull.vertexCount(), glm::vec4(0.1f, 0.1f, 0.4f, 1));
    MeshData band = MeshFactory::cylinder(2, 2, 48);
    band.colors.assign(band.vertexCount(), glm::vec4(1, 1, 1, 1));
    hull.append(band, glm::translate(glm::mat4(1), glm::vec3(0, 4, 0)));
    MeshData deck = MeshFactory::plane({3, 3}, {12, 12});
    deck.colors.assign(deck.vertexCount(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    hull.append(deck, glm::translate(glm::mat4(1), glm::vec3(0, 5.1f, 0)));
    ASSERT_EQ(hull.subMeshCount(), 3u);

    const MeshData coarse = MeshSimplifier::clustered(hull, 0.8f);
    EXPECT_TRUE(wellFormed(coarse));
    ASSERT_EQ(coarse.subMeshCount(), 3u);
    EXPECT_LT(coarse.triangleCount() * 2, hull.triangleCount());
    const glm::vec4 colors[] = {{0.1f, 0.1f, 0.4f, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
    for (size_t s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const SubMesh sm = coarse.subMesh(s);
        EXPECT_GT(sm.indexCount, 0u);
        for (uint32_t i = sm.firstIndex; i < sm.firstIndex + sm.indexCount; ++i)
            ASSERT_EQ(coarse.colors[coarse.indices[i]], colors[s]) << "no color blends into another";
    }
    EXPECT_THROW(MeshSimplifier::clustered(hull, 0.0f), std::invalid_argument);
}

}  // namespace
}  // namespace skipper
