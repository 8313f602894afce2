/*
 * Checks the primitive shapes against sizes worked out by hand, and the registry that builds
 * shapes by name. A table of shapes with their expected boxes goes to a shared helper, while
 * separate tests cover volume, slope, grid layout and refused parameters. The registry is shared
 * by the whole process: a shape is defined once, then fetched with its defaults, adjusted and
 * built.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/render/MeshFactory.h"
#include "support/MeshGeometry.h"

namespace skipper {
namespace {

using test::expectDocumentedShapes;
using test::ShapeCase;
using test::signedVolume;
using test::subMeshBounds;
using test::wellFormed;

// The box, cylinder, plane and wedge are centered on the origin, but the cone stands on y = 0 and
// rises to its height. The round shapes use 24 and 16 segments, both multiples of four, so that
// corners can fall on both axes and the box reaches the full radius.
std::vector<ShapeCase> shapeCases() {
    std::vector<ShapeCase> cases = {
        {"box",
         [] {
             return MeshFactory::box({2, 3, 4});
         },
         {{-1, -1.5f, -2}, {1, 1.5f, 2}},
         1},
        {"cylinder", [] { return MeshFactory::cylinder(0.5f, 2.0f, 24); }, {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, 1},
        {"plane",
         [] {
             return MeshFactory::plane({10, 6}, {5, 3});
         },
         {{-5, 0, -3}, {5, 0, 3}},
         1},
        {"wedge",
         [] {
             return MeshFactory::wedge({2, 1, 4});
         },
         {{-1, -0.5f, -2}, {1, 0.5f, 2}},
         1},
        {"cone", [] { return MeshFactory::cone(0.5f, 2.0f, 16); }, {{-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f}}, 1},
    };
    return cases;
}

TEST(MeshFactory, EveryShapeIsWellFormedAndFillsItsDocumentedBox) { expectDocumentedShapes(shapeCases()); }

TEST(MeshFactory, ClosedSolidsEncloseTheirVolumeFacingOutward) {
    const float n = 24.0f;
    // A cylinder with n sides holds less than a true one: 12 * sin(15 degrees) is about 3.106
    // rather than pi. Scaled by radius squared, 0.25, and height, 2, that gives about 1.553, where
    // pi would give 1.571 and miss the tolerance.
    const float polygon = 0.5f * n * std::sin(glm::two_pi<float>() / n);  // area of the unit-radius n-gon
    struct Case {
        const char* label;
        MeshData mesh;
        float volume;
    } cases[] = {
        {"box", MeshFactory::box({2, 3, 4}), 24.0f},
        {"wedge", MeshFactory::wedge({2, 1, 4}), 4.0f},
        {"cylinder", MeshFactory::cylinder(0.5f, 2.0f, 24), polygon * 0.25f * 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The tolerance is relative, one part in ten thousand. A shape wound inside out would come
        // out negative and fail.
        EXPECT_NEAR(signedVolume(c.mesh), c.volume, c.volume * 1e-4f);
    }
}

TEST(MeshFactory, WedgeRisesTowardPlusZ) {
    const MeshData w = MeshFactory::wedge({2, 1, 4});
    // Every point at the top lies on the +z edge; at -z everything is on the bottom.
    for (const glm::vec3& p : w.positions) {
        // Size {2, 1, 4} spans y from -0.5 to 0.5 and z from -2 to 2; the limits sit 0.001 inside
        // those faces to absorb rounding.
        if (p.z < -1.999f) {
            EXPECT_NEAR(p.y, -0.5f, 1e-5f);
        }
        if (p.y > 0.499f) {
            EXPECT_NEAR(p.z, 2.0f, 1e-5f);
        }
    }
}

TEST(MeshFactory, PlaneIsAnUpFacingGridOfTheAskedCells) {
    const MeshData p = MeshFactory::plane({8, 4}, {4, 2});
    // Cells share their corners, so 4 by 2 cells need 5 * 3 vertices, and each cell is split into
    // two triangles.
    EXPECT_EQ(p.vertexCount(), 5u * 3u);
    EXPECT_EQ(p.triangleCount(), 4u * 2u * 2u);
    for (const glm::vec3& n : p.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

TEST(MeshFactory, BadSizesAreRefusedNamingShapeAndParameter) {
    // Zero, negative, NaN and infinite sizes are all refused, as are rings of two segments and
    // grids with no cells.
    test::expectRefused({
        {"box: size.y",
         [] {
             MeshFactory::box({1, 0, 1});
         }},
        {"box: size.x",
         [] {
             MeshFactory::box({-1, 1, 1});
         }},
        {"cylinder: segments", [] { MeshFactory::cylinder(1, 1, 2); }},
        {"cylinder: radius", [] { MeshFactory::cylinder(std::nanf(""), 1, 8); }},
        {"plane: cells.y",
         [] {
             MeshFactory::plane({1, 1}, {1, 0});
         }},
        {"wedge: size.z",
         [] {
             MeshFactory::wedge({1, 1, INFINITY});
         }},
        {"cone: segments", [] { MeshFactory::cone(1, 1, 2); }},
    });
}

TEST(MeshFactory, RegisteredShapesAreBuiltByNameFromTheirDefaults) {
    using P = MeshFactory::Parameter;
    // Defining a taken name throws, so the static runs the definition once even if the test is
    // repeated in one process. The comma expression yields true only when define() returns.
    static const bool defined =
        (MeshFactory::define({"testSlab",
                              {P::vector("size", {2, 1, 4}, "[x, y, z]")},
                              [](const MeshShape& s) { return MeshFactory::box(s.vec3("size")); }}),
         true);
    ASSERT_TRUE(defined);
    MeshShape slab = MeshFactory::shape("testSlab");
    EXPECT_EQ(slab.vec3("size"), glm::vec3(2, 1, 4));
    EXPECT_EQ(MeshFactory::build(slab).bounds().max, glm::vec3(1, 0.5f, 2));
    slab.setVec3("size", {4, 4, 4});
    EXPECT_EQ(MeshFactory::build(slab).bounds().max, glm::vec3(2, 2, 2));
    // The fresh shape still has the default size, so changing slab has not altered the registered
    // definition.
    EXPECT_NE(slab.key(), MeshFactory::shape("testSlab").key()) << "the key tells the parameters apart";

    EXPECT_THROW(MeshFactory::define({"testSlab", {}, [](const MeshShape&) { return MeshFactory::box(); }}),
                 std::logic_error);
    EXPECT_THROW(MeshFactory::define({"box", {}, [](const MeshShape&) { return MeshFactory::box(); }}),
                 std::logic_error)
        << "a primitive's name is taken too";
    EXPECT_THROW(MeshFactory::shape("testNoSuchShape"), std::invalid_argument);
    EXPECT_THROW(slab.setNumber("radius", 1), std::invalid_argument) << "a parameter the shape does not have";
    const auto names = MeshFactory::names();
    for (const char* primitive : {"box", "cone", "cylinder", "plane", "wedge"})
        EXPECT_NE(std::find(names.begin(), names.end(), primitive), names.end()) << primitive;
}

}  // namespace
}  // namespace skipper
