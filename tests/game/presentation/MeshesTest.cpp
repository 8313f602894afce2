/*
 * Builds car, ferry and harbour meshes from known sizes and checks the vertices, colours and slots
 * that come back. shapeCases pairs builders with the box each must fill, and the first test hands
 * that list to the shared shape check. The later tests look at what a box can't show, such as
 * which slot carries the paint or where the deck lies. Ferry detail is measured against the ferry
 * built from the same dimensions, with standOff giving the gap between a corner and a triangle. Y
 * is up, and vehicle lengths run along z. Tests build their own meshes and share no state.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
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

// The boxes are worked out by hand from the builder's arguments. A wheel of radius 0.35 and width
// 0.22 has its axle along x, so it spans 0.11 either side there and 0.35 in y and z. Tyre tracks
// 1.7 apart and 0.5 wide reach 0.85 + 0.25 = 1.1 from the middle.
std::vector<ShapeCase> shapeCases() {
    std::vector<ShapeCase> cases = {
        {"wheel", [] { return CarMesh::wheel(0.35f, 0.22f); }, {{-0.11f, -0.35f, -0.35f}, {0.11f, 0.35f, 0.35f}}, 1},
        {"quay",
         [] {
             // The quay's top is at y 0 and its 3 of height goes downwards, while x and z are
             // centred: 30 becomes -15 to 15.
             return HarbourMeshes::quay({30, 3, 10});
         },
         {{-15, -3, -5}, {15, 0, 5}},
         1},
        {"bollard", [] { return HarbourMeshes::bollard(0.8f, 0.22f); }, {{-0.22f, 0, -0.22f}, {0.22f, 0.8f, 0.22f}}, 1},
        {"lighthouse", [] { return HarbourMeshes::lighthouse(14.0f); }, {{-1.82f, 0, -1.82f}, {1.82f, 14, 1.82f}}, 2},
        {"window panes",
         [] {
             return HarbourMeshes::windowPanes({6, 2}, {4, 1}, true);
         },
         {{-3, -1, 0.006f}, {3, 1, 0.012f}},
         1},
        {"tyre tracks",
         [] { return HarbourMeshes::tyreTracks(24, 1.7f, 0.5f); },
         {{-1.1f, 0.01f, -24}, {1.1f, 0.01f, 0}},
         1},
    };
    // The waterline is y 0, so a draft of 2.5 puts the keel at -2.5. The top comes from
    // FerryMesh::height, because the superstructure rises above the deck.
    for (const FerryDimensions d : {FerryDimensions{}, FerryDimensions{60, 16, 3, 2.5f},
                                    FerryDimensions{20, 7, 1.5f, 1.2f}, FerryDimensions{38, 12, 2.25f, 2.25f, 3, 2}}) {
        // The builder captures d by value because it runs after this loop has ended; a reference
        // would dangle.
        cases.push_back({"ferry " + std::to_string(int(d.length)),
                         [d] { return FerryMesh::build(d); },
                         {{-d.beam / 2, -d.draft, -d.length / 2}, {d.beam / 2, FerryMesh::height(d), d.length / 2}},
                         3});
    }
    // Wheels are not mentioned in the build call, yet the box starts at y 0, so the default has to
    // be a car standing on its wheels.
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
        // The axles are wheelBase apart and each wheel reaches one radius beyond its axle, hence
        // two radii in total.
        EXPECT_LT(d.wheelBase + 2 * d.wheelRadius, d.length) << "wheels inside the bumpers";
        // The track runs between wheel centres, so half a wheel width is added on each side.
        EXPECT_NEAR(d.track + d.wheelWidth, d.width, 1e-5f) << "wheels' outer faces are the width";

        const glm::vec4 paint(0.2f, 0.4f, 0.9f, 1.0f);
        const MeshData withWheels = CarMesh::build(style, paint, true);
        const MeshData body = CarMesh::build(style, paint, false);
        EXPECT_TRUE(wellFormed(body));
        EXPECT_NEAR(withWheels.bounds().min.y, 0.0f, 1e-4f);
        EXPECT_GT(body.bounds().min.y, 0.1f) << "without wheels the body keeps its ride height";
        EXPECT_NEAR(body.bounds().max.y, d.height, 1e-4f);
        // The wheels belong to the trim slot, so leaving them out must shrink its index count.
        EXPECT_LT(body.subMesh(CarMesh::Trim).indexCount, withWheels.subMesh(CarMesh::Trim).indexCount);

        // The paint slot carries the paint, the glass slot does not.
        const SubMesh paintPart = withWheels.subMesh(CarMesh::Paint);
        // A slot is a range of indices, not of vertices, so each colour has to be looked up
        // through the index buffer.
        for (uint32_t i = paintPart.firstIndex; i < paintPart.firstIndex + paintPart.indexCount; ++i)
            ASSERT_EQ(withWheels.colors[withWheels.indices[i]], paint);
        const SubMesh glass = withWheels.subMesh(CarMesh::Glass);
        // An empty glass slot would let the loop below pass without checking anything.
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
            // Two styles may share a length or a height, but not both.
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
        // Starboard is +x, so the whole superstructure must stay on the positive side of the
        // centre line.
        EXPECT_GT(house.min.x, 0.0f) << "the port side of the deck is left free";
        EXPECT_GE(house.min.y, d.freeboard - 1e-4f);

        const Bounds hull = subMeshBounds(ferry, FerryMesh::Hull);
        EXPECT_NEAR(hull.min.y, -d.draft, 1e-4f);
    }
}

// The distance from p to triangle (a, b, c) along its normal when p stands in front of it within
// its edges (grown by `slack`), or a negative number.
float standOff(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c, float slack) {
    // The winding of a, b, c decides which side is the front. For (0,0,0), (1,0,0), (0,1,0) the
    // normal is +z, and a point behind the plane gets a negative height.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const float height = glm::dot(p - a, n);
    const glm::vec3 q = p - n * height;
    for (auto [u, v] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        // This points from the edge into the triangle. With the triangle above, edge a to b gives
        // +y, so p = (0.2, -0.005, 0.01) lies 0.005 outside; a slack of 0.01 still accepts it and
        // the result is 0.01.
        const glm::vec3 inward = glm::normalize(glm::cross(n, v - u));
        if (glm::dot(q - u, inward) < -slack) return -1.0f;
    }
    return height;
}

TEST(GameMeshes, FerryDetailLiesJustOffTheFerrysOwnSurfaces) {
    // Every corner of a marking, a streak or a pane stands 4 to 40 mm in front of a face of the
    // ferry itself, facing the same way: not floating, not buried, not fighting the face for depth.
    for (const FerryDimensions d : {FerryDimensions{30, 10, 2, 2, 1, 1}, FerryDimensions{34, 11, 2, 2, 2, 1},
                                    FerryDimensions{38, 12, 2.25f, 2.25f, 2, 2}}) {
        SCOPED_TRACE(d.length);
        const MeshData ferry = FerryMesh::build(d);
        const MeshData detail = FerryMesh::buildDetail(d);
        EXPECT_TRUE(wellFormed(detail));
        ASSERT_EQ(detail.subMeshCount(), 2u);
        EXPECT_GT(detail.subMesh(FerryMesh::Markings).indexCount, 0u);
        EXPECT_GT(detail.subMesh(FerryMesh::Panes).indexCount, 0u);
        // Despite its name, hull holds the bounds of the whole ferry, superstructure included. The
        // 0.04 allowed around it is the largest gap a corner may have from a face.
        const Bounds hull = ferry.bounds(), b = detail.bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(b.min[axis], hull.min[axis] - 0.04f) << "axis " << axis;
            EXPECT_LE(b.max[axis], hull.max[axis] + 0.04f) << "axis " << axis;
        }
        int loose = 0;
        for (size_t v = 0; v < detail.positions.size(); ++v) {
            bool onAFace = false;
            // The search tries the ferry's triangles in turn and stops at the first that fits,
            // since one supporting face is enough.
            for (size_t t = 0; t < ferry.indices.size() && !onAFace; t += 3) {
                const glm::vec3 a = ferry.positions[ferry.indices[t]], bb = ferry.positions[ferry.indices[t + 1]],
                                c = ferry.positions[ferry.indices[t + 2]];
                // A cosine of 0.95 allows about 18 degrees between the face and the corner's
                // normal. Without this test a corner could be accepted for lying near a face that
                // points elsewhere.
                if (glm::dot(glm::normalize(glm::cross(bb - a, c - a)), detail.normals[v]) < 0.95f) continue;
                const float h = standOff(detail.positions[v], a, bb, c, 0.01f);
                // The lower limit also rejects the -1 returned for a corner outside the triangle's
                // edges.
                onAFace = h >= 0.004f && h <= 0.04f;
            }
            // Every loose corner is counted, but only the first three are printed, to keep a
            // broken mesh from flooding the log.
            if (!onAFace && ++loose <= 3)
                ADD_FAILURE() << "corner at (" << detail.positions[v].x << ", " << detail.positions[v].y << ", "
                              << detail.positions[v].z << ") is off every face of the ferry";
        }
        EXPECT_EQ(loose, 0);
    }
}

TEST(GameMeshes, TyreTracksFadeIntoTheGroundAwayFromTheRamp) {
    const glm::vec4 ground(0.6f, 0.6f, 0.6f, 1.0f);
    const MeshData t = HarbourMeshes::tyreTracks(20, 1.7f, 0.5f, ground);
    float nearest = 1.0f;
    for (size_t v = 0; v < t.positions.size(); ++v) {
        const glm::vec3 p = t.positions[v];
        // The strips are centred on x = 0.85 and -0.85, half the track, and this is the distance
        // from the nearer centre line. Their edges lie 0.25 away: both x = 1.1 and x = 0.6 give
        // 0.25.
        const float edge = std::abs(std::abs(p.x) - 0.85f);
        if (std::abs(edge - 0.25f) < 1e-4f || p.z < -20 + 1e-3f) {
            EXPECT_EQ(t.colors[v], ground) << "the strips' edges and far ends are the ground itself";
        }
        // Only centre-line vertices at the ramp end, z 0, count. If there were none, nearest would
        // stay 1 and the check after the loop would fail.
        if (edge < 1e-4f && p.z > -1e-3f) nearest = std::min(nearest, t.colors[v].r);
    }
    EXPECT_LT(nearest, 0.5f) << "worn darkest at the ramp";
}

TEST(GameMeshes, LighthouseLanternIsItsOwnSlotNearTheTop) {
    const MeshData l = HarbourMeshes::lighthouse(20.0f);
    const Bounds lantern = subMeshBounds(l, HarbourMeshes::LighthouseLantern);
    EXPECT_GT(lantern.min.y, 20.0f * 0.7f);
    // The bound is strict, so something other than the lantern has to form the top of the tower.
    EXPECT_LT(lantern.max.y, 20.0f);
}

TEST(GameMeshes, TreeStandsOnTheGroundWithinItsCrown) {
    const MeshData t = HarbourMeshes::tree(10.0f);
    EXPECT_TRUE(wellFormed(t));
    const Bounds b = t.bounds();
    EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 10.0f, 1e-4f);
    // Only the +x side must reach the full 10 * 0.3 = 3; the other sides just have to stay within
    // it.
    EXPECT_NEAR(b.max.x, 3.0f, 1e-4f) << "the crown reaches 0.3 of the height";
    for (int axis : {0, 2}) {
        EXPECT_GE(b.min[axis], -3.0f - 1e-4f);
        EXPECT_LE(b.max[axis], 3.0f + 1e-4f);
    }
}

TEST(GameMeshes, BadSizesAreRefusedNamingShapeAndParameter) {
    // Each sized call spoils one size and leaves any others it passes positive, so the refusal can
    // only be about the parameter named. Zero is refused as well as negative sizes.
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
