#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "MeshGeometry.h"
#include "engine/render/MeshFactory.h"

namespace skipper {
namespace {

using test::signedVolume;
using test::subMeshBounds;
using test::wellFormed;

struct ShapeCase {
    std::string label;
    std::function<MeshData()> make;
    Bounds expected;   // as documented in MeshFactory.h
    size_t subMeshes;
};

std::vector<ShapeCase> shapeCases()
{
    std::vector<ShapeCase> cases = {
        {"box", [] { return MeshFactory::box({2, 3, 4}); }, {{-1, -1.5f, -2}, {1, 1.5f, 2}}, 1},
        {"cylinder", [] { return MeshFactory::cylinder(0.5f, 2.0f, 24); }, {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, 1},
        {"plane", [] { return MeshFactory::plane({10, 6}, {5, 3}); }, {{-5, 0, -3}, {5, 0, 3}}, 1},
        {"wedge", [] { return MeshFactory::wedge({2, 1, 4}); }, {{-1, -0.5f, -2}, {1, 0.5f, 2}}, 1},
        {"wheel", [] { return MeshFactory::wheel(0.35f, 0.22f); }, {{-0.11f, -0.35f, -0.35f}, {0.11f, 0.35f, 0.35f}}, 1},
        {"quay", [] { return MeshFactory::quay({30, 3, 10}); }, {{-15, -3, -5}, {15, 0, 5}}, 1},
        {"bollard", [] { return MeshFactory::bollard(0.8f, 0.22f); }, {{-0.22f, 0, -0.22f}, {0.22f, 0.8f, 0.22f}}, 1},
        {"lighthouse", [] { return MeshFactory::lighthouse(14.0f); }, {{-1.82f, 0, -1.82f}, {1.82f, 14, 1.82f}}, 2},
    };
    for (const FerryDimensions d : {FerryDimensions{}, FerryDimensions{60, 16, 3, 2.5f}, FerryDimensions{20, 7, 1.5f, 1.2f}}) {
        cases.push_back({"ferry " + std::to_string(int(d.length)), [d] { return MeshFactory::ferryHull(d); },
                         {{-d.beam / 2, -d.draft, -d.length / 2}, {d.beam / 2, MeshFactory::ferryHeight(d), d.length / 2}},
                         3});
    }
    for (CarStyle style : {CarStyle::Sedan, CarStyle::Hatchback, CarStyle::Suv, CarStyle::Pickup, CarStyle::Van}) {
        const CarDimensions c = MeshFactory::carDimensions(style);
        cases.push_back({std::string("car ") + MeshFactory::carStyleName(style),
                         [style] { return MeshFactory::car(style, {0.8f, 0.1f, 0.1f, 1}); },
                         {{-c.width / 2, 0, -c.length / 2}, {c.width / 2, c.height, c.length / 2}}, 3});
    }
    return cases;
}

TEST(MeshFactory, EveryShapeIsWellFormedAndFillsItsDocumentedBox)
{
    for (const ShapeCase& c : shapeCases()) {
        SCOPED_TRACE(c.label);
        const MeshData mesh = c.make();
        EXPECT_TRUE(wellFormed(mesh));
        EXPECT_EQ(mesh.colours.size(), mesh.positions.size());
        EXPECT_EQ(mesh.subMeshCount(), c.subMeshes);
        const Bounds b = mesh.bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min[axis], c.expected.min[axis], 1e-3f) << "min on axis " << axis;
            EXPECT_NEAR(b.max[axis], c.expected.max[axis], 1e-3f) << "max on axis " << axis;
        }
    }
}

TEST(MeshFactory, ClosedSolidsEncloseTheirVolumeFacingOutward)
{
    const float n = 24.0f;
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
        EXPECT_NEAR(signedVolume(c.mesh), c.volume, c.volume * 1e-4f);
    }
}

TEST(MeshFactory, WedgeRisesTowardPlusZ)
{
    const MeshData w = MeshFactory::wedge({2, 1, 4});
    // Every point at the top lies on the +z edge; at -z everything is on the bottom.
    for (const glm::vec3& p : w.positions) {
        if (p.z < -1.999f) {
            EXPECT_NEAR(p.y, -0.5f, 1e-5f);
        }
        if (p.y > 0.499f) {
            EXPECT_NEAR(p.z, 2.0f, 1e-5f);
        }
    }
}

TEST(MeshFactory, PlaneIsAnUpFacingGridOfTheAskedCells)
{
    const MeshData p = MeshFactory::plane({8, 4}, {4, 2});
    EXPECT_EQ(p.vertexCount(), 5u * 3u);
    EXPECT_EQ(p.triangleCount(), 4u * 2u * 2u);
    for (const glm::vec3& n : p.normals)
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

TEST(MeshFactory, CarsMatchTheirDimensionsAndStandOnTheirWheels)
{
    for (CarStyle style : {CarStyle::Sedan, CarStyle::Hatchback, CarStyle::Suv, CarStyle::Pickup, CarStyle::Van}) {
        SCOPED_TRACE(MeshFactory::carStyleName(style));
        const CarDimensions d = MeshFactory::carDimensions(style);
        EXPECT_GT(d.wheelBase, 0.0f);
        EXPECT_LT(d.wheelBase + 2 * d.wheelRadius, d.length) << "wheels inside the bumpers";
        EXPECT_NEAR(d.track + d.wheelWidth, d.width, 1e-5f) << "wheels' outer faces are the width";

        const glm::vec4 paint(0.2f, 0.4f, 0.9f, 1.0f);
        const MeshData withWheels = MeshFactory::car(style, paint, true);
        const MeshData body = MeshFactory::car(style, paint, false);
        EXPECT_TRUE(wellFormed(body));
        EXPECT_NEAR(withWheels.bounds().min.y, 0.0f, 1e-4f);
        EXPECT_GT(body.bounds().min.y, 0.1f) << "without wheels the body keeps its ride height";
        EXPECT_NEAR(body.bounds().max.y, d.height, 1e-4f);
        EXPECT_LT(body.subMesh(MeshFactory::CarTrim).indexCount, withWheels.subMesh(MeshFactory::CarTrim).indexCount);

        // The paint slot carries the paint, the glass slot does not.
        const SubMesh paintPart = withWheels.subMesh(MeshFactory::CarPaint);
        for (uint32_t i = paintPart.firstIndex; i < paintPart.firstIndex + paintPart.indexCount; ++i)
            ASSERT_EQ(withWheels.colours[withWheels.indices[i]], paint);
        const SubMesh glass = withWheels.subMesh(MeshFactory::CarGlass);
        ASSERT_GT(glass.indexCount, 0u);
        for (uint32_t i = glass.firstIndex; i < glass.firstIndex + glass.indexCount; ++i)
            ASSERT_NE(withWheels.colours[withWheels.indices[i]], paint);
    }
}

TEST(MeshFactory, CarStylesAreDistinctShapes)
{
    const CarStyle styles[] = {CarStyle::Sedan, CarStyle::Hatchback, CarStyle::Suv, CarStyle::Pickup, CarStyle::Van};
    for (CarStyle a : styles) {
        for (CarStyle b : styles) {
            if (a == b)
                continue;
            const CarDimensions da = MeshFactory::carDimensions(a), db = MeshFactory::carDimensions(b);
            EXPECT_FALSE(da.length == db.length && da.height == db.height)
                << MeshFactory::carStyleName(a) << " vs " << MeshFactory::carStyleName(b);
        }
    }
    EXPECT_GT(MeshFactory::carDimensions(CarStyle::Pickup).length, MeshFactory::carDimensions(CarStyle::Sedan).length);
    EXPECT_GT(MeshFactory::carDimensions(CarStyle::Van).height, MeshFactory::carDimensions(CarStyle::Suv).height);
}

TEST(MeshFactory, FerryDeckIsFlatAtFreeboardAndSuperstructureStandsToStarboard)
{
    for (const FerryDimensions d : {FerryDimensions{}, FerryDimensions{60, 16, 3, 2.5f}}) {
        SCOPED_TRACE(d.length);
        const MeshData ferry = MeshFactory::ferryHull(d);
        const Bounds deck = subMeshBounds(ferry, MeshFactory::FerryDeck);
        EXPECT_NEAR(deck.min.y, d.freeboard, 1e-4f);
        EXPECT_LT(deck.max.y, d.freeboard + 0.05f) << "only lane paint stands on the deck";
        EXPECT_NEAR(deck.max.z - deck.min.z, d.length, 1e-3f) << "the deck runs end to end, open for cars";

        const Bounds house = subMeshBounds(ferry, MeshFactory::FerrySuperstructure);
        EXPECT_GT(house.min.x, 0.0f) << "the port side of the deck is left free";
        EXPECT_GE(house.min.y, d.freeboard - 1e-4f);

        const Bounds hull = subMeshBounds(ferry, MeshFactory::FerryHull);
        EXPECT_NEAR(hull.min.y, -d.draft, 1e-4f);
    }
}

TEST(MeshFactory, LighthouseLanternIsItsOwnSlotNearTheTop)
{
    const MeshData l = MeshFactory::lighthouse(20.0f);
    const Bounds lantern = subMeshBounds(l, MeshFactory::LighthouseLantern);
    EXPECT_GT(lantern.min.y, 20.0f * 0.7f);
    EXPECT_LT(lantern.max.y, 20.0f);
}

TEST(MeshFactory, BadSizesAreRefusedNamingShapeAndParameter)
{
    struct Case {
        const char* expectText;
        std::function<void()> call;
    } cases[] = {
        {"box: size.y", [] { MeshFactory::box({1, 0, 1}); }},
        {"box: size.x", [] { MeshFactory::box({-1, 1, 1}); }},
        {"cylinder: segments", [] { MeshFactory::cylinder(1, 1, 2); }},
        {"cylinder: radius", [] { MeshFactory::cylinder(std::nanf(""), 1, 8); }},
        {"plane: cells.y", [] { MeshFactory::plane({1, 1}, {1, 0}); }},
        {"wedge: size.z", [] { MeshFactory::wedge({1, 1, INFINITY}); }},
        {"ferryHull: draft", [] { MeshFactory::ferryHull({40, 12, 2, 0}); }},
        {"ferryHull: beam", [] { MeshFactory::ferryHull({40, -1, 2, 2}); }},
        {"wheel: width", [] { MeshFactory::wheel(0.3f, 0.0f); }},
        {"quay: size.y", [] { MeshFactory::quay({10, -3, 5}); }},
        {"bollard: height", [] { MeshFactory::bollard(0.0f); }},
        {"lighthouse: height", [] { MeshFactory::lighthouse(-4.0f); }},
        {"car: unknown car style", [] { MeshFactory::car(CarStyle(99), glm::vec4(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectText);
        try {
            c.call();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.expectText), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace skipper
