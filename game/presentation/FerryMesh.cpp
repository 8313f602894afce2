#include "game/presentation/FerryMesh.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFactory.h"
#include "game/presentation/Livery.h"
#include "game/presentation/Scatter.h"
#include "game/presentation/WindowPanes.h"

using skipper::MeshBuilder;
using skipper::MeshData;
using skipper::MeshFactory;
using namespace Livery;

namespace {

// A polygon of coplanar points, convex, fanned from its first point and facing `outward`.
void addConvexPolygon(MeshBuilder& b, const std::vector<glm::vec3>& points, const glm::vec3& outward) {
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const glm::vec3 n = glm::cross(points[i] - points[0], points[i + 1] - points[0]);
        if (glm::dot(n, outward) >= 0.0f)
            b.addFlatTriangle(points[0], points[i], points[i + 1]);
        else
            b.addFlatTriangle(points[0], points[i + 1], points[i]);
    }
}

float bulwarkThickness(const FerryDimensions& d) { return std::max(0.08f, d.beam * 0.012f); }

float superstructureWidth(const FerryDimensions& d) { return d.beam * 0.2f; }

// The superstructure's outer face, just inside the starboard bulwark.
float superstructureOuterX(const FerryDimensions& d) { return d.beam * 0.5f - bulwarkThickness(d) - 0.05f; }

// One cross-section of the hull, starboard half, from the deck edge down to the keel.
struct HullStation {
    float z;
    float deckHalf;
    float sheerHalf;  // where the white sheer band meets the navy topsides
    float waterHalf;
    float chineHalf;
    float chineY;
    float keelY;
};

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
            b.setColor(e0[j].color);
            for (float side : {1.0f, -1.0f}) {
                const glm::vec3 a(side * e0[j].top.x, e0[j].top.y, z0);
                const glm::vec3 c(side * e0[j].bottom.x, e0[j].bottom.y, z0);
                const glm::vec3 e(side * e1[j].bottom.x, e1[j].bottom.y, z1);
                const glm::vec3 f(side * e1[j].top.x, e1[j].top.y, z1);
                const glm::vec3 middle = (a + c + e + f) * 0.25f;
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
        addConvexPolygon(b,
                         {at(edges[0].top, 1), at(edges[1].top, 1), at(edges[1].bottom, 1), at(edges[1].bottom, -1),
                          at(edges[1].top, -1), at(edges[0].top, -1)},
                         outward);
        b.setColor(kAntifouling);
        addConvexPolygon(b,
                         {at(edges[2].top, 1), at(edges[2].bottom, 1), at(edges[3].bottom, 1), at(edges[2].bottom, -1),
                          at(edges[2].top, -1)},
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

// The car lanes between the port bulwark and the superstructure, of equal width, as near 2.8 m as
// whole lanes allow, along the middle of the deck.
struct Lanes {
    float startX;
    float width;
    int count;
    float length;
    float centreX(int lane) const { return startX + width * (float(lane) + 0.5f); }
};

Lanes carLanes(const FerryDimensions& d) {
    Lanes l;
    l.startX = -d.beam * 0.5f + bulwarkThickness(d);
    const float freeWidth = superstructureOuterX(d) - superstructureWidth(d) - l.startX;
    l.count = std::max(1, int(std::lround(freeWidth / 2.8f)));
    l.width = freeWidth / float(l.count);
    l.length = d.length * 0.55f;
    return l;
}

void buildCarDeck(MeshBuilder& b, const FerryDimensions& d, const std::vector<HullStation>& stations) {
    b.setColor(kDeck);
    for (size_t k = 0; k + 1 < stations.size(); ++k) {
        const HullStation& s0 = stations[k];
        const HullStation& s1 = stations[k + 1];
        const float y = d.freeboard;
        b.addQuadFacing(glm::vec3(-s0.deckHalf, y, s0.z), glm::vec3(s0.deckHalf, y, s0.z),
                        glm::vec3(s1.deckHalf, y, s1.z), glm::vec3(-s1.deckHalf, y, s1.z), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Dashed lines between the lanes.
    b.setColor(kLaneYellow);
    const Lanes lanes = carLanes(d);
    const float dash = 1.6f, gap = 1.2f;
    const float laneLength = lanes.length;
    for (int lane = 1; lane < lanes.count; ++lane) {
        const float x = lanes.startX + lanes.width * float(lane);
        for (float z = -laneLength * 0.5f; z + dash <= laneLength * 0.5f; z += dash + gap)
            b.addBox(glm::vec3(x, d.freeboard + 0.01f, z + dash * 0.5f), glm::vec3(0.12f, 0.02f, dash),
                     MeshBuilder::AllFaces & ~MeshBuilder::MinY);
    }
}

// Where the deckhouse's storeys, the wheelhouse and their window bands stand.
struct Deckhouse {
    float width, outerX, innerX, centreX, halfLength, storey, base;
    float roof, bridgeHeight, bridgeCentreX, bridgeWidth, bridgeHalfLength;
    // Storey `deck`'s half length, and its window band: centre height, size (x, y, z).
    float storeyHalf(int deck) const { return halfLength * (1.0f - 0.12f * float(deck)); }
    glm::vec3 bandCentre(int deck) const { return {centreX, base + storey * float(deck) + storey * 0.67f, 0.0f}; }
    glm::vec3 bandSize(int deck) const { return {width + 0.06f, storey * 0.25f, 2.0f * storeyHalf(deck) - 1.2f}; }
    glm::vec3 bridgeBandCentre() const { return {bridgeCentreX, roof + bridgeHeight * 0.62f, 0.0f}; }
    glm::vec3 bridgeBandSize() const {
        return {bridgeWidth + 0.06f, bridgeHeight * 0.32f, 2.0f * bridgeHalfLength + 0.06f};
    }
};

Deckhouse deckhouse(const FerryDimensions& d) {
    Deckhouse h;
    h.width = superstructureWidth(d);
    h.outerX = superstructureOuterX(d);
    h.innerX = h.outerX - h.width;
    h.centreX = (h.outerX + h.innerX) * 0.5f;
    h.halfLength = d.length * 0.28f;
    h.storey = std::max(2.4f, d.beam * 0.22f);
    h.base = d.freeboard;
    // The wheelhouse on top, reaching out over the car deck so the master sees both ends.
    h.roof = h.base + h.storey * float(d.decks);
    h.bridgeHeight = h.storey * 0.8f;
    const float bridgeInner = h.innerX - h.width * 0.35f;
    h.bridgeCentreX = (h.outerX + bridgeInner) * 0.5f;
    h.bridgeWidth = h.outerX - bridgeInner;
    h.bridgeHalfLength = d.length * 0.07f;
    return h;
}

void buildSuperstructure(MeshBuilder& b, const FerryDimensions& d) {
    const Deckhouse h = deckhouse(d);
    const float width = h.width, centreX = h.centreX, halfLength = h.halfLength, storey = h.storey;

    // The long deckhouse, storey on storey, each with its band of windows (a dark box just proud
    // of both faces); upper storeys a little shorter.
    for (int deck = 0; deck < d.decks; ++deck) {
        const float floor = h.base + storey * float(deck);
        b.setColor(kWhite);
        b.addBox(glm::vec3(centreX, floor + storey * 0.5f, 0.0f), glm::vec3(width, storey, 2.0f * h.storeyHalf(deck)),
                 MeshBuilder::AllFaces & ~MeshBuilder::MinY);
        b.setColor(kWindow);
        b.addBox(h.bandCentre(deck), h.bandSize(deck), MeshBuilder::AllFaces & ~MeshBuilder::MinY & ~MeshBuilder::MaxY);
    }

    const float roof = h.roof, bridgeHeight = h.bridgeHeight, bridgeCentreX = h.bridgeCentreX;
    b.setColor(kWhite);
    b.addBox(glm::vec3(bridgeCentreX, roof + bridgeHeight * 0.5f, 0.0f),
             glm::vec3(h.bridgeWidth, bridgeHeight, 2.0f * h.bridgeHalfLength));
    b.setColor(kWindow);
    b.addBox(h.bridgeBandCentre(), h.bridgeBandSize(), MeshBuilder::AllFaces & ~MeshBuilder::MinY & ~MeshBuilder::MaxY);

    // Mast on the wheelhouse.
    b.setColor(kWhite);
    const float bridgeTop = roof + bridgeHeight;
    b.addFrustum(glm::vec3(bridgeCentreX, bridgeTop, 0.0f), 0.09f, 0.06f, storey, 8, false, true);

    // Funnel aft of the wheelhouse, yellow with a black top.
    const float funnelHeight = storey * 0.85f;
    const float funnelRadius = std::min(width * 0.3f, 0.8f);
    const float topHalf = halfLength * (1.0f - 0.12f * float(d.decks - 1));
    for (int k = 0; k < d.funnels; ++k) {
        const float along = d.funnels == 1 ? 0.0f : (float(k) - 0.5f) * funnelRadius * 2.6f;
        const glm::vec3 funnelBase(centreX, roof, -topHalf * 0.55f + along);
        b.setColor(kFunnel);
        b.addFrustum(funnelBase, funnelRadius, funnelRadius * 0.9f, funnelHeight * 0.8f, 16, false, false);
        b.setColor(kSoot);
        b.addFrustum(funnelBase + glm::vec3(0.0f, funnelHeight * 0.8f, 0.0f), funnelRadius * 0.9f, funnelRadius * 0.88f,
                     funnelHeight * 0.2f, 16, false, true);
    }

    // Lifeboats on the deckhouse roof, fore and aft of the wheelhouse.
    b.setColor(kLifeboat);
    for (float z : {topHalf * 0.6f, -topHalf * 0.95f + 1.6f})
        b.addBox(glm::vec3(centreX, roof + 0.4f, z), glm::vec3(width * 0.45f, 0.8f, 2.8f),
                 MeshBuilder::AllFaces & ~MeshBuilder::MinY);
}

// ---- the high setting's detail ----

// How far the painted detail stands off the deck: clear of the lane dashes' own 2 cm.
constexpr float kPaintLift = 0.025f;

using Scatter::unit;

// The deck edge's half width at z, never wider than the deck the stations make.
float deckHalfAt(const FerryDimensions& d, float z) {
    const float u = std::min(1.0f, std::abs(z) / (d.length * 0.5f));
    const float t = u < 0.55f ? 0.0f : std::pow((u - 0.55f) / 0.45f, 2.0f);
    return d.beam * 0.5f * (1.0f - 0.30f * t);
}

// A flat convex polygon on the deck, given in (x, z).
void addDeckPolygon(MeshBuilder& b, const std::vector<glm::vec2>& points, float y) {
    std::vector<glm::vec3> p;
    for (const glm::vec2& q : points) p.emplace_back(q.x, y, q.y);
    if (p.size() >= 3) addConvexPolygon(b, p, glm::vec3(0.0f, 1.0f, 0.0f));
}

// Keeps the part of a convex polygon with lo <= x <= hi.
std::vector<glm::vec2> clipX(const std::vector<glm::vec2>& in, float lo, float hi) {
    auto clip = [](const std::vector<glm::vec2>& poly, float edge, float side) {
        std::vector<glm::vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const glm::vec2 a = poly[i], c = poly[(i + 1) % poly.size()];
            const bool aIn = (a.x - edge) * side >= 0.0f, cIn = (c.x - edge) * side >= 0.0f;
            if (aIn) out.push_back(a);
            if (aIn != cIn) out.push_back(glm::mix(a, c, (edge - a.x) / (c.x - a.x)));
        }
        return out;
    };
    return clip(clip(in, lo, 1.0f), hi, -1.0f);
}

// An arrow in a lane pointing to the deck's end `toward` (+1 the bow, -1 the stern).
void addArrow(MeshBuilder& b, float x, float z, float toward, float y) {
    const float s = toward;
    addDeckPolygon(
        b, {{x - 0.13f, z - s * 1.0f}, {x + 0.13f, z - s * 1.0f}, {x + 0.13f, z + s * 0.3f}, {x - 0.13f, z + s * 0.3f}},
        y);
    addDeckPolygon(b, {{x - 0.45f, z + s * 0.3f}, {x + 0.45f, z + s * 0.3f}, {x, z + s * 1.1f}}, y);
}

// A lane number in seven strokes, read by a driver coming aboard over the end `from`.
void addDigit(MeshBuilder& b, int digit, float x, float z, float from, float y) {
    // Strokes top, upper right, lower right, bottom, lower left, upper left, middle.
    static const unsigned kStrokes[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float w = 0.7f, h = 1.2f, t = 0.16f;
    const struct {
        float u0, u1, v0, v1;
    } box[7] = {{-w / 2, w / 2, h / 2 - t, h / 2},   {w / 2 - t, w / 2, 0, h / 2},    {w / 2 - t, w / 2, -h / 2, 0},
                {-w / 2, w / 2, -h / 2, -h / 2 + t}, {-w / 2, -w / 2 + t, -h / 2, 0}, {-w / 2, -w / 2 + t, 0, h / 2},
                {-w / 2, w / 2, -t / 2, t / 2}};
    // Facing into the ship: up on the deck points away from the ramp, right is the driver's right.
    const glm::vec2 up(0.0f, -from), right(-from, 0.0f), at(x, z);
    for (int k = 0; k < 7; ++k) {
        if (!(kStrokes[digit % 10] >> k & 1u)) continue;
        const auto& q = box[k];
        addDeckPolygon(b,
                       {at + right * q.u0 + up * q.v0, at + right * q.u1 + up * q.v0, at + right * q.u1 + up * q.v1,
                        at + right * q.u0 + up * q.v1},
                       y);
    }
}

void buildDeckMarkings(MeshBuilder& b, const FerryDimensions& d) {
    const Lanes lanes = carLanes(d);
    const float y = d.freeboard + kPaintLift;
    for (float end : {1.0f, -1.0f}) {
        // Arrows to the ramp and the lane's number near each end.
        b.setColor(kDeckPaint);
        for (int lane = 0; lane < lanes.count; ++lane) {
            const float x = lanes.centreX(lane);
            addArrow(b, x, end * (lanes.length * 0.5f - 1.4f), end, y);
            addDigit(b, lane + 1, x, end * (lanes.length * 0.5f - 3.4f), end, y);
        }
        // Diagonal yellow and black hatching across the deck where the ramp meets it.
        const float outer = d.length * 0.5f - 0.2f, inner = d.length * 0.5f - 1.3f;
        const float halfX = deckHalfAt(d, outer) - bulwarkThickness(d) - 0.15f;
        const float depth = outer - inner, period = 0.9f;
        auto at = [&](glm::vec2 p) { return glm::vec2(p.x, end > 0 ? inner + p.y : -inner - p.y); };
        for (int k = int(std::floor(-halfX / period)) - 1; k <= int(std::ceil((halfX + depth) / period)) + 1; ++k)
            for (int half = 0; half < 2; ++half) {
                const float c0 = period * (float(k) + 0.5f * float(half)), c1 = c0 + period * 0.5f;
                std::vector<glm::vec2> stripe =
                    clipX({{c0, 0.0f}, {c1, 0.0f}, {c1 - depth, depth}, {c0 - depth, depth}}, -halfX, halfX);
                for (glm::vec2& p : stripe) p = at(p);
                b.setColor(half == 0 ? kLaneYellow : kHatchDark);
                addDeckPolygon(b, stripe, y);
            }
    }
}

// The hull's side in the parallel middle body, starboard: x at a height, from the bulwark top down
// to the waterline.
float middleSideX(const FerryDimensions& d, float y) {
    const float deckHalf = d.beam * 0.5f, waterHalf = deckHalf * 0.95f;
    const float sheerHalf = glm::mix(waterHalf, deckHalf, 0.85f);
    const float sheerY = d.freeboard - std::min(0.35f, d.freeboard * 0.2f);
    if (y >= d.freeboard) return deckHalf;
    if (y >= sheerY) return glm::mix(sheerHalf, deckHalf, (y - sheerY) / (d.freeboard - sheerY));
    return glm::mix(waterHalf, sheerHalf, std::max(0.0f, y) / sheerY);
}

// Scuppers along both sides at deck level, each with rust run down the topsides below it.
void buildRust(MeshBuilder& b, const FerryDimensions& d) {
    const float middle = d.length * 0.275f - 1.0f;
    const float sheerY = d.freeboard - std::min(0.35f, d.freeboard * 0.2f);
    const int count = std::max(1, int(2.0f * middle / 2.6f));
    for (float side : {1.0f, -1.0f})
        for (int i = 0; i <= count; ++i) {
            const unsigned seed = unsigned(i) * 2u + (side > 0 ? 0u : 1u);
            const float z = -middle + 2.0f * middle * float(i) / float(count) + (unit(seed) - 0.5f) * 0.8f;
            const float lift = WindowPanes::kStandOff;
            // The scupper: a dark slot at the foot of the bulwark.
            b.setColor(kScupper);
            const float sx = side * (d.beam * 0.5f + lift);
            b.addQuadFacing(glm::vec3(sx, d.freeboard + 0.03f, z - 0.12f),
                            glm::vec3(sx, d.freeboard + 0.13f, z - 0.12f),
                            glm::vec3(sx, d.freeboard + 0.13f, z + 0.12f),
                            glm::vec3(sx, d.freeboard + 0.03f, z + 0.12f), glm::vec3(side, 0.0f, 0.0f));
            // The streak: widest under the scupper, narrowing and paling as it runs down; some
            // are short, a few reach the waterline.
            const float top = d.freeboard + 0.03f;
            const float bottom = std::max(0.15f, d.freeboard - (0.5f + 1.3f * unit(seed + 101u)) * d.freeboard * 0.5f);
            const float halfTop = 0.12f + 0.06f * unit(seed + 202u), halfBottom = 0.04f;
            std::vector<float> heights{top, d.freeboard};
            if (sheerY > bottom) heights.push_back(sheerY);
            for (float h = heights.back() - 0.3f; h > bottom; h -= 0.3f) heights.push_back(h);
            heights.push_back(bottom);
            for (size_t k = 0; k + 1 < heights.size(); ++k) {
                const float y0 = heights[k], y1 = heights[k + 1];
                const float x0 = middleSideX(d, y0), x1 = middleSideX(d, y1);
                const glm::vec2 n = glm::normalize(glm::vec2(y0 - y1, x1 - x0));  // out of the side, starboard
                const glm::vec3 out(side * n.x, n.y, 0.0f);
                const float f0 = (top - y0) / (top - bottom), f1 = (top - y1) / (top - bottom);
                const float w0 = glm::mix(halfTop, halfBottom, f0), w1 = glm::mix(halfTop, halfBottom, f1);
                const glm::vec4 c0 = glm::mix(kRustDark, kRust, f0), c1 = glm::mix(kRustDark, kRust, f1);
                const glm::vec3 p0(side * x0, y0, z), p1(side * x1, y1, z);
                const glm::vec3 l0 = p0 + out * lift, l1 = p1 + out * lift;
                // A little drift aft as it runs, as water off a moving hull does.
                const glm::vec3 d0(0.0f, 0.0f, w0 - 0.08f * f0), d1(0.0f, 0.0f, w1 - 0.08f * f1);
                const glm::vec3 e0(0.0f, 0.0f, -w0 - 0.08f * f0), e1(0.0f, 0.0f, -w1 - 0.08f * f1);
                b.addQuadFacing(l0 + e0, l0 + d0, l1 + d1, l1 + e1, out, {c0, c0, c1, c1});
            }
        }
}

// Panes over the deckhouse's window bands (on its long sides: the bands' ends stand inside the
// walls) and all round the wheelhouse's.
void buildPanes(MeshBuilder& b, const FerryDimensions& d) {
    const Deckhouse h = deckhouse(d);
    const glm::vec3 alongZ(0.0f, 0.0f, 1.0f), alongX(1.0f, 0.0f, 0.0f);
    for (int deck = 0; deck < d.decks; ++deck) {
        const glm::vec3 c = h.bandCentre(deck), s = h.bandSize(deck);
        for (float side : {1.0f, -1.0f})
            WindowPanes::addRow(b, c + glm::vec3(side * s.x * 0.5f, 0.0f, 0.0f), glm::vec3(side, 0.0f, 0.0f), alongZ,
                                s.z - 0.3f, s.y, 1.2f, 0.14f, unsigned(deck * 2) + (side > 0 ? 0u : 1u));
    }
    const glm::vec3 c = h.bridgeBandCentre(), s = h.bridgeBandSize();
    for (float side : {1.0f, -1.0f}) {
        WindowPanes::addRow(b, c + glm::vec3(side * s.x * 0.5f, 0.0f, 0.0f), glm::vec3(side, 0.0f, 0.0f), alongZ,
                            s.z - 0.2f, s.y, 0.9f, 0.1f, 40u + (side > 0 ? 0u : 1u));
        WindowPanes::addRow(b, c + glm::vec3(0.0f, 0.0f, side * s.z * 0.5f), glm::vec3(0.0f, 0.0f, side), alongX,
                            s.x - 0.2f, s.y, 0.9f, 0.1f, 42u + (side > 0 ? 0u : 1u));
    }
}

}  // namespace

MeshData FerryMesh::buildDetail(const FerryDimensions& d) {
    MeshFactory::requirePositive("FerryMesh::ferryDetail", "length", d.length);
    MeshFactory::requirePositive("FerryMesh::ferryDetail", "beam", d.beam);
    MeshFactory::requirePositive("FerryMesh::ferryDetail", "freeboard", d.freeboard);
    MeshFactory::requirePositive("FerryMesh::ferryDetail", "draft", d.draft);
    MeshBuilder b("ferryDetail");
    buildDeckMarkings(b, d);
    buildRust(b, d);
    b.nextSubMesh();
    buildPanes(b, d);
    return b.finish();
}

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

float FerryMesh::height(const FerryDimensions& d) {
    const float storey = std::max(2.4f, d.beam * 0.22f);
    // Deck, deckhouse storeys, wheelhouse, mast.
    return d.freeboard + storey * float(d.decks) + storey * 0.8f + storey;
}

namespace {
using P = MeshFactory::Parameter;
const std::vector<P> kParameters{P::number("length", 40), P::number("beam", 12),      P::number("freeboard", 2),
                                 P::number("draft", 2),   P::whole("decks", 1, 1, 3), P::whole("funnels", 1, 1, 2)};
FerryDimensions dimensions(const skipper::MeshShape& s) {
    return {s.number("length"), s.number("beam"), s.number("freeboard"),
            s.number("draft"),  s.whole("decks"), s.whole("funnels")};
}
}  // namespace

void FerryMesh::defineShapes() {
    MeshFactory::define(
        {"ferry", kParameters, [](const skipper::MeshShape& s) { return FerryMesh::build(dimensions(s)); }});
    MeshFactory::define({"ferryDetail", kParameters,
                         [](const skipper::MeshShape& s) { return FerryMesh::buildDetail(dimensions(s)); }});
}
