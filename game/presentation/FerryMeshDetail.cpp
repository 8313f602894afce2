// The ferry's painted detail for the high setting: deck markings, scuppers with their rust, and
// window panes, each a few centimetres off the hull FerryMesh::build makes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFactory.h"
#include "game/presentation/FerryLayout.h"
#include "game/presentation/FerryMesh.h"
#include "game/presentation/Livery.h"
#include "game/presentation/Scatter.h"
#include "game/presentation/WindowPanes.h"

using skipper::MeshBuilder;
using skipper::MeshData;
using skipper::MeshFactory;
using namespace FerryLayout;
using namespace Livery;

namespace {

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

// An arrow in a lane pointing to the deck's end `toward` (+1 the bow, -1 the stern).
void addArrow(MeshBuilder& b, float x, float z, float toward, float y) {
    const float s = toward;
    b.addFlatPolygon(
        {{x - 0.13f, z - s * 1.0f}, {x + 0.13f, z - s * 1.0f}, {x + 0.13f, z + s * 0.3f}, {x - 0.13f, z + s * 0.3f}},
        y);
    b.addFlatPolygon({{x - 0.45f, z + s * 0.3f}, {x + 0.45f, z + s * 0.3f}, {x, z + s * 1.1f}}, y);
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
        b.addFlatPolygon({at + right * q.u0 + up * q.v0, at + right * q.u1 + up * q.v0, at + right * q.u1 + up * q.v1,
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
                std::vector<glm::vec2> stripe = MeshBuilder::clipToX(
                    {{c0, 0.0f}, {c1, 0.0f}, {c1 - depth, depth}, {c0 - depth, depth}}, -halfX, halfX);
                for (glm::vec2& p : stripe) p = at(p);
                b.setColor(half == 0 ? kLaneYellow : kHatchDark);
                b.addFlatPolygon(stripe, y);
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
