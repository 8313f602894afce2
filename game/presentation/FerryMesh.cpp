/*
 * Builds the ferry's mesh in three sub-meshes and registers it with its detail shape under one
 * parameter list. The hull is first reduced to a row of cross-sections along z; the shell, the
 * bulwarks and the car deck are all stretched between neighbouring sections, so they share their
 * edges. The superstructure comes from the layout functions instead, which also place the lanes.
 * Hull, deck and superstructure must be built in that order, since the sub-mesh numbers follow
 * from it.
 */
#include "game/presentation/FerryMesh.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFactory.h"
#include "game/presentation/FerryLayout.h"
#include "game/presentation/Livery.h"

using skipper::MeshBuilder;
using skipper::MeshData;
using skipper::MeshFactory;
using namespace FerryLayout;
using namespace Livery;

namespace {

// One cross-section of the hull, starboard half, from the deck edge down to the keel.
struct HullStation {
    // Half widths are measured from the centreline and heights from the waterline, so chineY and
    // keelY are negative.
    float z;
    float deckHalf;
    float sheerHalf;  // where the white sheer band meets the navy topsides
    float waterHalf;
    float chineHalf;
    float chineY;
    float keelY;
};

// The odd count puts one station exactly amidships and one at each end, running from -length/2 to
// +length/2.
std::vector<HullStation> hullStations(const FerryDimensions& d) {
    const int count = 15;
    std::vector<HullStation> stations;
    for (int i = 0; i < count; ++i) {
        const float z = -d.length * 0.5f + d.length * float(i) / float(count - 1);
        const float u = std::abs(z) / (d.length * 0.5f);
        // The middle is parallel-sided; both ends taper and the bottom rises toward them.
        const float t = u < 0.55f ? 0.0f : std::pow((u - 0.55f) / 0.45f, 2.0f);
        HullStation s;
        s.z = z;
        s.deckHalf = d.beam * 0.5f * (1.0f - 0.30f * t);
        s.waterHalf = s.deckHalf * (0.95f - 0.10f * t);
        s.sheerHalf = glm::mix(s.waterHalf, s.deckHalf, 0.85f);
        s.keelY = -d.draft * (1.0f - 0.65f * t);
        s.chineY = s.keelY * 0.72f;
        s.chineHalf = s.waterHalf * (0.88f - 0.25f * t);
        stations.push_back(s);
    }
    return stations;
}

struct HullEdge {
    glm::vec2 top, bottom;  // (x, y) on the starboard side
    glm::vec4 color;
};

std::vector<HullEdge> hullEdges(const HullStation& s, float freeboard) {
    const float sheerY = freeboard - std::min(0.35f, freeboard * 0.2f);
    return {
        {{s.deckHalf, freeboard}, {s.sheerHalf, sheerY}, kWhite},
        {{s.sheerHalf, sheerY}, {s.waterHalf, 0.0f}, kNavy},
        {{s.waterHalf, 0.0f}, {s.chineHalf, s.chineY}, kAntifouling},
        {{s.chineHalf, s.chineY}, {0.0f, s.keelY}, kAntifouling},
    };
}

void buildHullShell(MeshBuilder& b, const FerryDimensions& d, const std::vector<HullStation>& stations) {
    for (size_t k = 0; k + 1 < stations.size(); ++k) {
        const auto e0 = hullEdges(stations[k], d.freeboard);
        const auto e1 = hullEdges(stations[k + 1], d.freeboard);
        const float z0 = stations[k].z, z1 = stations[k + 1].z;
        for (size_t j = 0; j < e0.size(); ++j) {
            // Colour belongs to the strip, not the station, so neighbouring strips meet in a sharp
            // line.
            b.setColor(e0[j].color);
            for (float side : {1.0f, -1.0f}) {
                const glm::vec3 a(side * e0[j].top.x, e0[j].top.y, z0);
                const glm::vec3 c(side * e0[j].bottom.x, e0[j].bottom.y, z0);
                const glm::vec3 e(side * e1[j].bottom.x, e1[j].bottom.y, z1);
                const glm::vec3 f(side * e1[j].top.x, e1[j].top.y, z1);
                const glm::vec3 middle = (a + c + e + f) * 0.25f;
                // The facing direction runs from a point on the centreline, at 0.3 of the
                // freeboard, to the panel's middle. It points outward on either side and downward
                // for the bottom; taking out middle.z keeps the position along the ship from
                // tilting it.
                b.addQuadFacing(a, c, e, f, middle - glm::vec3(0.0f, d.freeboard * 0.3f, middle.z));
            }
        }
    }

    // The flat ends, above and below the waterline.
    for (const HullStation* s : {&stations.front(), &stations.back()}) {
        const glm::vec3 outward(0.0f, 0.0f, s->z > 0.0f ? 1.0f : -1.0f);
        const auto edges = hullEdges(*s, d.freeboard);
        auto at = [&](glm::vec2 p, float side) { return glm::vec3(side * p.x, p.y, s->z); };
        b.setColor(kNavy);
        // The outline goes down the starboard side and back up the port side. It is split at the
        // waterline because each polygon has a single colour.
        b.addConvexPolygon({at(edges[0].top, 1), at(edges[1].top, 1), at(edges[1].bottom, 1), at(edges[1].bottom, -1),
                            at(edges[1].top, -1), at(edges[0].top, -1)},
                           outward);
        b.setColor(kAntifouling);
        // The keel point lies on the centreline and is listed once, giving five corners.
        b.addConvexPolygon({at(edges[2].top, 1), at(edges[2].bottom, 1), at(edges[3].bottom, 1),
                            at(edges[2].bottom, -1), at(edges[2].top, -1)},
                           outward);
    }

    // Bulwarks along both sides; the ends stay open for the cars.
    const float wallHeight = std::min(1.0f, d.freeboard * 0.5f);
    const float wallThickness = bulwarkThickness(d);
    b.setColor(kWhite);
    for (size_t k = 0; k + 1 < stations.size(); ++k) {
        const HullStation& s0 = stations[k];
        const HullStation& s1 = stations[k + 1];
        const float y0 = d.freeboard, y1 = d.freeboard + wallHeight;
        for (float side : {1.0f, -1.0f}) {
            float in0 = side * (s0.deckHalf - wallThickness), out0 = side * s0.deckHalf;
            float in1 = side * (s1.deckHalf - wallThickness), out1 = side * s1.deckHalf;
            // Negating the widths for port reverses their order: 5.856 and 6 become -5.856 and -6.
            // After the swap "in" means the smaller x, which on this side is the outer face.
            if (side < 0.0f) {
                std::swap(in0, out0);
                std::swap(in1, out1);
            }
            // in < out along x here, matching the block corner order.
            b.addBlock({glm::vec3(in0, y0, s0.z), glm::vec3(out0, y0, s0.z), glm::vec3(out1, y0, s1.z),
                        glm::vec3(in1, y0, s1.z), glm::vec3(in0, y1, s0.z), glm::vec3(out0, y1, s0.z),
                        glm::vec3(out1, y1, s1.z), glm::vec3(in1, y1, s1.z)},
                       MeshBuilder::AllFaces & ~MeshBuilder::MinY);
        }
    }
}

void buildCarDeck(MeshBuilder& b, const FerryDimensions& d, const std::vector<HullStation>& stations) {
    b.setColor(kDeck);
    for (size_t k = 0; k + 1 < stations.size(); ++k) {
        const HullStation& s0 = stations[k];
        const HullStation& s1 = stations[k + 1];
        const float y = d.freeboard;
        // Spans the full width out to the hull's edge, so the bulwarks stand on it and no gap
        // opens beneath them.
        b.addQuadFacing(glm::vec3(-s0.deckHalf, y, s0.z), glm::vec3(s0.deckHalf, y, s0.z),
                        glm::vec3(s1.deckHalf, y, s1.z), glm::vec3(-s1.deckHalf, y, s1.z), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Dashed lines between the lanes.
    b.setColor(kLaneYellow);
    const Lanes lanes = carLanes(d);
    const float dash = 1.6f, gap = 1.2f;
    const float laneLength = lanes.length;
    // Starts at 1 to draw only the boundaries between lanes: three lanes get two lines, a single
    // lane none.
    for (int lane = 1; lane < lanes.count; ++lane) {
        const float x = lanes.startX + lanes.width * float(lane);
        // Only whole dashes are drawn. With 22 m of lane they start at -11 every 2.8 m; the eighth
        // ends at 10.2, and a ninth would pass 11.
        for (float z = -laneLength * 0.5f; z + dash <= laneLength * 0.5f; z += dash + gap)
            b.addBox(glm::vec3(x, d.freeboard + 0.01f, z + dash * 0.5f), glm::vec3(0.12f, 0.02f, dash),
                     MeshBuilder::AllFaces & ~MeshBuilder::MinY);
    }
}

void buildSuperstructure(MeshBuilder& b, const FerryDimensions& d) {
    const Deckhouse h = deckhouse(d);
    const float width = h.width, centreX = h.centreX, halfLength = h.halfLength, storey = h.storey;

    // The long deckhouse, storey on storey, each with its band of windows (a dark box just proud
    // of both faces); upper storeys a little shorter.
    for (int deck = 0; deck < d.decks; ++deck) {
        const float floor = h.base + storey * float(deck);
        b.setColor(kWhite);
        // The bottom face is hidden by the deck or by the longer storey below.
        b.addBox(glm::vec3(centreX, floor + storey * 0.5f, 0.0f), glm::vec3(width, storey, 2.0f * h.storeyHalf(deck)),
                 MeshBuilder::AllFaces & ~MeshBuilder::MinY);
        b.setColor(kWindow);
        // The band is 0.06 wider than the house, so it shows by 3 cm on the long sides, and 1.2
        // shorter, so its ends stay buried in the white walls.
        b.addBox(h.bandCentre(deck), h.bandSize(deck), MeshBuilder::AllFaces & ~MeshBuilder::MinY & ~MeshBuilder::MaxY);
    }

    const float roof = h.roof, bridgeHeight = h.bridgeHeight, bridgeCentreX = h.bridgeCentreX;
    b.setColor(kWhite);
    // Keeps its bottom face, unlike the storeys, because it overhangs the car deck and can be seen
    // from below.
    b.addBox(glm::vec3(bridgeCentreX, roof + bridgeHeight * 0.5f, 0.0f),
             glm::vec3(h.bridgeWidth, bridgeHeight, 2.0f * h.bridgeHalfLength));
    b.setColor(kWindow);
    b.addBox(h.bridgeBandCentre(), h.bridgeBandSize(), MeshBuilder::AllFaces & ~MeshBuilder::MinY & ~MeshBuilder::MaxY);

    // Mast on the wheelhouse.
    b.setColor(kWhite);
    const float bridgeTop = roof + bridgeHeight;
    // One storey tall, the last term that height() adds.
    b.addFrustum(glm::vec3(bridgeCentreX, bridgeTop, 0.0f), 0.09f, 0.06f, storey, 8, false, true);

    // Funnel aft of the wheelhouse, yellow with a black top.
    const float funnelHeight = storey * 0.85f;
    const float funnelRadius = std::min(width * 0.3f, 0.8f);
    // The top storey's half length by the same rule as storeyHalf; funnels and lifeboats must stay
    // on that shorter roof.
    const float topHalf = halfLength * (1.0f - 0.12f * float(d.decks - 1));
    for (int k = 0; k < d.funnels; ++k) {
        // Two funnels sit 1.3 radii either side of the shared position, leaving 0.6 of a radius
        // between them; one stands in the middle.
        const float along = d.funnels == 1 ? 0.0f : (float(k) - 0.5f) * funnelRadius * 2.6f;
        const glm::vec3 funnelBase(centreX, roof, -topHalf * 0.55f + along);
        b.setColor(kFunnel);
        b.addFrustum(funnelBase, funnelRadius, funnelRadius * 0.9f, funnelHeight * 0.8f, 16, false, false);
        b.setColor(kSoot);
        // Begins at the height and radius where the yellow part ends, so the two join without a
        // step.
        b.addFrustum(funnelBase + glm::vec3(0.0f, funnelHeight * 0.8f, 0.0f), funnelRadius * 0.9f, funnelRadius * 0.88f,
                     funnelHeight * 0.2f, 16, false, true);
    }

    // Lifeboats on the deckhouse roof, fore and aft of the wheelhouse.
    b.setColor(kLifeboat);
    // On the default ferry the roof's half length is 11.2, so the boats lie at 6.72 and -9.04. The
    // after one ends at -10.44, still on the roof: the 1.6 added exceeds half its 2.8 m length.
    for (float z : {topHalf * 0.6f, -topHalf * 0.95f + 1.6f})
        b.addBox(glm::vec3(centreX, roof + 0.4f, z), glm::vec3(width * 0.45f, 0.8f, 2.8f),
                 MeshBuilder::AllFaces & ~MeshBuilder::MinY);
}

}  // namespace

// The four measurements are checked first because the stations divide by the length and the rest
// assumes a hull with some volume.
MeshData FerryMesh::build(const FerryDimensions& d) {
    MeshFactory::requirePositive("FerryMesh::ferryHull", "length", d.length);
    MeshFactory::requirePositive("FerryMesh::ferryHull", "beam", d.beam);
    MeshFactory::requirePositive("FerryMesh::ferryHull", "freeboard", d.freeboard);
    MeshFactory::requirePositive("FerryMesh::ferryHull", "draft", d.draft);
    const std::vector<HullStation> stations = hullStations(d);

    MeshBuilder b("ferryHull");
    buildHullShell(b, d, stations);
    b.nextSubMesh();
    buildCarDeck(b, d, stations);
    b.nextSubMesh();
    buildSuperstructure(b, d);
    return b.finish();
}

// Repeats the storey and wheelhouse formulas of deckhouse(), so a change there must be made here
// too. The default ferry gives 2 + 2.64 + 2.112 + 2.64 = 9.392.
float FerryMesh::height(const FerryDimensions& d) {
    const float storey = std::max(2.4f, d.beam * 0.22f);
    // Deck, deckhouse storeys, wheelhouse, mast.
    return d.freeboard + storey * float(d.decks) + storey * 0.8f + storey;
}

namespace {
using P = MeshFactory::Parameter;
// Filled during static initialisation, so defineShapes must not be called from another file's
// static initialiser, where this list could still be empty.
const std::vector<P> kParameters{P::number("length", 40), P::number("beam", 12),      P::number("freeboard", 2),
                                 P::number("draft", 2),   P::whole("decks", 1, 1, 3), P::whole("funnels", 1, 1, 2)};
FerryDimensions dimensions(const skipper::MeshShape& s) {
    // Filled by position in the field order of FerryDimensions.
    return {s.number("length"), s.number("beam"), s.number("freeboard"),
            s.number("draft"),  s.whole("decks"), s.whole("funnels")};
}
}  // namespace

void FerryMesh::defineShapes() {
    MeshFactory::define(
        {"ferry", kParameters, [](const skipper::MeshShape& s) { return FerryMesh::build(dimensions(s)); }});
    // The same list gives both shapes equal defaults and limits, so one set of parameters
    // describes a hull and the detail that fits it.
    MeshFactory::define({"ferryDetail", kParameters,
                         [](const skipper::MeshShape& s) { return FerryMesh::buildDetail(dimensions(s)); }});
}
