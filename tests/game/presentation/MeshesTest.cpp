#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "game/presentation/CarMesh.h"
#include "game/presentation/FerryMesh.h"
#include "game/presentation/HarbourMeshes.h"
#include "support/MeshGeometry.h"

namespace {

using skipper::Bounds;
using skipper::MeshData;
using skipper::SubMesh;

using skipper::test::expectDocumentedShapes;
using skipper::test::ShapeCase;
using skipper::test::subMeshBounds;
using skipper::test::wellFormed;

std::vector<ShapeCase> shapeCases() {
    std::vector<ShapeCase> cases = {
        {"wheel", [] { return CarMesh::wheel(0.35f, 0.22f); }, {{-0.11f, -0.35f, -0.35f}, {0.11f, 0.35f, 0.35f}}, 1},
        {"quay",
         [] {
             return HarbourMeshes::quay({30, 3, 10});
         },
         {{-15, -3, -5}, {15, 0, 5}},
         1},
        {"bollard", [] { return HarbourMeshes::bollard(0.8f, 0.22f); }, {{-0.22f, 0, -0.22f}, {0.22f, 0.8f, 0.22f}}, 1},
        {"lighthouse", [] { return HarbourMeshes::lighthouse(14.0f); }, {{-1.82f, 0, -1.82f}, {1.82f, 14, 1.82f}}, 2},
    };
    for (const FerryDimensions d : {FerryDimensions{}, FerryDimensions{60, 16, 3, 2.5f},
                                    FerryDimensions{20, 7, 1.5f, 1.2f}, FerryDimensions{38, 12, 2.25f, 2.25f, 3, 2}}) {
        cases.push_back({"ferry " + std::to_string(int(d.length)),
                         [d] { return FerryMesh::build(d); },
                         {{-d.beam / 2, -d.draft, -d.length / 2}, {d.beam / 2, FerryMesh::height(d), d.length / 2}},
                         3});
    }
    for (CarStyle style : {CarStyle::Sedan, CarStyle::Hatchback, CarStyle::Suv, CarStyle::Pickup, CarStyle::Van}) {
        const CarDimensions c = CarMesh::dimensions(style);
        cases.push_back({std::string("car ") + CarMesh::styleName(style),
                         [style] {
                             return CarMesh::build(style, {0.8f, 0.1f, 0.1f, 1});
                         },
                         {{-c.width / 2, 0, -c.length / 2}, {c.width / 2, c.height, c.length / 2}},
                         3});
    }
    return cases;
}

TEST(GameMeshes, EveryShapeIsWellFormedAndFillsItsDocumentedBox) { expectDocumentedShapes(shapeCases()); }

TEST(GameMeshes, CarsMatchTheirDimensionsAndStandOnTheirWheels) {
    for (CarStyle style : {CarStyle::Sedan, CarStyle::Hatchback, CarStyle::Suv, CarStyle::Pickup, CarStyle::Van}) {
        SCOPED_TRACE(CarMesh::styleName(style));
        const CarDimensions d = CarMesh::dimensions(style);
        EXPECT_GT(d.wheelBase, 0.0f);
        EXPECT_LT(d.wheelBase + 2 * d.wheelRadius, d.length) << "wheels inside the bumpers";
        EXPECT_NEAR(d.track + d.wheelWidth, d.width, 1e-5f) << "wheels' outer faces are the width";

        const glm::vec4 paint(0.2f, 0.4f, 0.9f, 1.0f);
        const MeshData withWheels = CarMesh::build(style, paint, true);
        const MeshData body = CarMesh::build(style, paint, false);
        EXPECT_TRUE(wellFormed(body));
        EXPECT_NEAR(withWheels.bounds().min.y, 0.0f, 1e-4f);
        EXPECT_GT(body.bounds().min.y, 0.1f) << "without wheels the body keeps its ride height";
        EXPECT_NEAR(body.bounds().max.y, d.height, 1e-4f);
        EXPECT_LT(body.subMesh(CarMesh::Trim).indexCount, withWheels.subMesh(CarMesh::Trim).indexCount);

        // The paint slot carries the paint, the glass slot does not.
        const SubMesh paintPart = withWheels.subMesh(CarMesh::Paint);
        for (uint32_t i = paintPart.firstIndex; i < paintPart.firstIndex + paintPart.indexCount; ++i)
            ASSERT_EQ(withWheels.colors[withWheels.indices[i]], paint);
        const SubMesh glass = withWheels.subMesh(CarMesh::Glass);
        ASSERT_GT(glass.indexCount, 0u);
        for (uint32_t i = glass.firstIndex; i < glass.firstIndex + glass.indexCount; ++i)
            ASSERT_NE(withWheels.colors[withWheels.indices[i]], paint);
    }
}

TEST(GameMeshes, CarStylesAreDistinctShapes) {
    const CarStyle styles[] = {CarStyle::Sedan, CarStyle::Hatchback, CarStyle::Suv, CarStyle::Pickup, CarStyle::Van};
    for (CarStyle a : styles) {
        for (CarStyle b : styles) {
            if (a == b) continue;
            const CarDimensions da = CarMesh::dimensions(a), db = CarMesh::dimensions(b);
            EXPECT_FALSE(da.length == db.length && da.height == db.height)
                << CarMesh::styleName(a) << " vs " << CarMesh::styleName(b);
        }
    }
    EXPECT_GT(CarMesh::dimensions(CarStyle::Pickup).length, CarMesh::dimensions(CarStyle::Sedan).length);
    EXPECT_GT(CarMesh::dimensions(CarStyle::Van).height, CarMesh::dimensions(CarStyle::Suv).height);
}

TEST(GameMeshes, FerryDeckIsFlatAtFreeboardAndSuperstructureStandsToStarboard) {
    for (const FerryDimensions d : {FerryDimensions{}, FerryDimensions{60, 16, 3, 2.5f}}) {
        SCOPED_TRACE(d.length);
        const MeshData ferry = FerryMesh::build(d);
        const Bounds deck = subMeshBounds(ferry, FerryMesh::Deck);
        EXPECT_NEAR(deck.min.y, d.freeboard, 1e-4f);
        EXPECT_LT(deck.max.y, d.freeboard + 0.05f) << "only lane paint stands on the deck";
        EXPECT_NEAR(deck.max.z - deck.min.z, d.length, 1e-3f) << "the deck runs end to end, open for cars";

        const Bounds house = subMeshBounds(ferry, FerryMesh::Superstructure);
        EXPECT_GT(house.min.x, 0.0f) << "the port side of the deck is left free";
        EXPECT_GE(house.min.y, d.freeboard - 1e-4f);

        const Bounds hull = subMeshBounds(ferry, FerryMesh::Hull);
        EXPECT_NEAR(hull.min.y, -d.draft, 1e-4f);
    }
}

TEST(GameMeshes, LighthouseLanternIsItsOwnSlotNearTheTop) {
    const MeshData l = HarbourMeshes::lighthouse(20.0f);
    const Bounds lantern = subMeshBounds(l, HarbourMeshes::LighthouseLantern);
    EXPECT_GT(lantern.min.y, 20.0f * 0.7f);
    EXPECT_LT(lantern.max.y, 20.0f);
}

TEST(GameMeshes, TreeStandsOnTheGroundWithinItsCrown) {
    const MeshData t = HarbourMeshes::tree(10.0f);
    EXPECT_TRUE(wellFormed(t));
    const Bounds b = t.bounds();
    EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 10.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 3.0f, 1e-4f) << "the crown reaches 0.3 of the height";
    for (int axis : {0, 2}) {
        EXPECT_GE(b.min[axis], -3.0f - 1e-4f);
        EXPECT_LE(b.max[axis], 3.0f + 1e-4f);
    }
}

TEST(GameMeshes, BadSizesAreRefusedNamingShapeAndParameter) {
    skipper::test::expectRefused({
        {"ferryHull: draft",
         [] {
             FerryMesh::build({40, 12, 2, 0});
         }},
        {"ferryHull: beam",
         [] {
             FerryMesh::build({40, -1, 2, 2});
         }},
        {"wheel: width", [] { CarMesh::wheel(0.3f, 0.0f); }},
        {"quay: size.y",
         [] {
             HarbourMeshes::quay({10, -3, 5});
         }},
        {"bollard: height", [] { HarbourMeshes::bollard(0.0f); }},
        {"lighthouse: height", [] { HarbourMeshes::lighthouse(-4.0f); }},
        {"tree: height", [] { HarbourMeshes::tree(0.0f); }},
        {"car: unknown car style", [] { CarMesh::build(CarStyle(99), glm::vec4(1)); }},
    });
}

}  // namespace
