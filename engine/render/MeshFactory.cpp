#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace skipper {

namespace {

void requirePositive(const char* shape, const char* parameter, float value)
{
    if (!(value > 0.0f) || !std::isfinite(value))
        throw std::invalid_argument(std::string("MeshFactory::") + shape + ": " + parameter + " is " +
                                    std::to_string(value) + ", must be a positive finite number");
}

void requireAtLeast(const char* shape, const char* parameter, int value, int least)
{
    if (value < least)
        throw std::invalid_argument(std::string("MeshFactory::") + shape + ": " + parameter + " is " +
                                    std::to_string(value) + ", must be at least " + std::to_string(least));
}

glm::vec4 rgb(float r, float g, float b)
{
    return glm::vec4(r, g, b, 1.0f);
}

// Livery and harbour colours.
const glm::vec4 kNavy = rgb(0.10f, 0.17f, 0.34f);
const glm::vec4 kAntifouling = rgb(0.55f, 0.12f, 0.09f);
const glm::vec4 kWhite = rgb(0.93f, 0.93f, 0.91f);
const glm::vec4 kDeck = rgb(0.30f, 0.35f, 0.33f);
const glm::vec4 kLaneYellow = rgb(0.92f, 0.78f, 0.15f);
const glm::vec4 kWindow = rgb(0.10f, 0.14f, 0.20f);
const glm::vec4 kFunnel = rgb(0.95f, 0.72f, 0.12f);
const glm::vec4 kSoot = rgb(0.08f, 0.08f, 0.08f);
const glm::vec4 kLifeboat = rgb(0.98f, 0.45f, 0.08f);
const glm::vec4 kGlass = rgb(0.16f, 0.22f, 0.28f);
const glm::vec4 kTrim = rgb(0.14f, 0.14f, 0.15f);
const glm::vec4 kHeadlight = rgb(1.0f, 0.96f, 0.82f);
const glm::vec4 kTaillight = rgb(0.75f, 0.05f, 0.05f);
const glm::vec4 kTyre = rgb(0.07f, 0.07f, 0.08f);
const glm::vec4 kHub = rgb(0.72f, 0.73f, 0.75f);
const glm::vec4 kConcrete = rgb(0.62f, 0.61f, 0.58f);
const glm::vec4 kConcreteSide = rgb(0.48f, 0.47f, 0.45f);
const glm::vec4 kFender = rgb(0.09f, 0.09f, 0.09f);
const glm::vec4 kBollard = rgb(0.16f, 0.16f, 0.17f);
const glm::vec4 kTowerRed = rgb(0.78f, 0.10f, 0.10f);
const glm::vec4 kLantern = rgb(1.0f, 0.93f, 0.62f);
const glm::vec4 kGallery = rgb(0.20f, 0.20f, 0.22f);

// A polygon of coplanar points, convex, fanned from its first point and facing `outward`.
void addConvexPolygon(MeshBuilder& b, const std::vector<glm::vec3>& points, const glm::vec3& outward)
{
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const glm::vec3 n = glm::cross(points[i] - points[0], points[i + 1] - points[0]);
        if (glm::dot(n, outward) >= 0.0f)
            b.addFlatTriangle(points[0], points[i], points[i + 1]);
        else
            b.addFlatTriangle(points[0], points[i + 1], points[i]);
    }
}

// A wheel on the x axis centred at `centre`: the hub is `width` wide, the tyre a little narrower.
void addWheel(MeshBuilder& b, const glm::vec3& centre, float radius, float width, int segments)
{
    const glm::mat4 saved = b.transform();
    // The frustum is built along y; turn it onto x.
    b.setTransform(saved * glm::translate(glm::mat4(1.0f), centre) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    const float tyreWidth = width * 0.86f;
    b.setColour(kTyre);
    b.addFrustum(glm::vec3(0.0f, -tyreWidth * 0.5f, 0.0f), radius, radius, tyreWidth, segments);
    b.setColour(kHub);
    b.addFrustum(glm::vec3(0.0f, -width * 0.5f, 0.0f), radius * 0.58f, radius * 0.58f, width, segments);
    b.setTransform(saved);
}

float bulwarkThickness(const FerryDimensions& d)
{
    return std::max(0.08f, d.beam * 0.012f);
}

float superstructureWidth(const FerryDimensions& d)
{
    return d.beam * 0.2f;
}

// The superstructure's outer face, just inside the starboard bulwark.
float superstructureOuterX(const FerryDimensions& d)
{
    return d.beam * 0.5f - bulwarkThickness(d) - 0.05f;
}

// One cross-section of the hull, starboard half, from the deck edge down to the keel.
struct HullStation {
    float z;
    float deckHalf;
    float sheerHalf;   // where the white sheer band meets the navy topsides
    float waterHalf;
    float chineHalf;
    float chineY;
    float keelY;
};

std::vector<HullStation> hullStations(const FerryDimensions& d)
{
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
    glm::vec4 colour;
};

std::vector<HullEdge> hullEdges(const HullStation& s, float freeboard)
{
    const float sheerY = freeboard - std::min(0.35f, freeboard * 0.2f);
    return {
        {{s.deckHalf, freeboard}, {s.sheerHalf, sheerY}, kWhite},
        {{s.sheerHalf, sheerY}, {s.waterHalf, 0.0f}, kNavy},
        {{s.waterHalf, 0.0f}, {s.chineHalf, s.chineY}, kAntifouling},
        {{s.chineHalf, s.chineY}, {0.0f, s.keelY}, kAntifouling},
    };
}

void buildHullShell(MeshBuilder& b, const FerryDimensions& d, const std::vector<HullStation>& stations)
{
    for (size_t k = 0; k + 1 < stations.size(); ++k) {
        const auto e0 = hullEdges(stations[k], d.freeboard);
        const auto e1 = hullEdges(stations[k + 1], d.freeboard);
        const float z0 = stations[k].z, z1 = stations[k + 1].z;
        for (size_t j = 0; j < e0.size(); ++j) {
            b.setColour(e0[j].colour);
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
        b.setColour(kNavy);
        addConvexPolygon(b, {at(edges[0].top, 1), at(edges[1].top, 1), at(edges[1].bottom, 1),
                             at(edges[1].bottom, -1), at(edges[1].top, -1), at(edges[0].top, -1)},
                         outward);
        b.setColour(kAntifouling);
        addConvexPolygon(b, {at(edges[2].top, 1), at(edges[2].bottom, 1), at(edges[3].bottom, 1),
                             at(edges[2].bottom, -1), at(edges[2].top, -1)},
                         outward);
    }

    // Bulwarks along both sides; the ends stay open for the cars.
    const float wallHeight = std::min(1.0f, d.freeboard * 0.5f);
    const float wallThickness = bulwarkThickness(d);
    b.setColour(kWhite);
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

void buildCarDeck(MeshBuilder& b, const FerryDimensions& d, const std::vector<HullStation>& stations,
                  float laneEndX)
{
    b.setColour(kDeck);
    for (size_t k = 0; k + 1 < stations.size(); ++k) {
        const HullStation& s0 = stations[k];
        const HullStation& s1 = stations[k + 1];
        const float y = d.freeboard;
        b.addQuadFacing(glm::vec3(-s0.deckHalf, y, s0.z), glm::vec3(s0.deckHalf, y, s0.z),
                        glm::vec3(s1.deckHalf, y, s1.z), glm::vec3(-s1.deckHalf, y, s1.z),
                        glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Dashed lines dividing the deck between the port bulwark and the superstructure into lanes
    // of equal width, as near 2.8 m as whole lanes allow.
    b.setColour(kLaneYellow);
    const float laneStartX = -d.beam * 0.5f + bulwarkThickness(d);
    const float freeWidth = laneEndX - laneStartX;
    const int lanes = std::max(1, int(std::lround(freeWidth / 2.8f)));
    const float laneWidth = freeWidth / float(lanes);
    const float dash = 1.6f, gap = 1.2f;
    const float laneLength = d.length * 0.55f;
    for (int lane = 1; lane < lanes; ++lane) {
        const float x = laneStartX + laneWidth * float(lane);
        for (float z = -laneLength * 0.5f; z + dash <= laneLength * 0.5f; z += dash + gap)
            b.addBox(glm::vec3(x, d.freeboard + 0.01f, z + dash * 0.5f), glm::vec3(0.12f, 0.02f, dash),
                     MeshBuilder::AllFaces & ~MeshBuilder::MinY);
    }
}

void buildSuperstructure(MeshBuilder& b, const FerryDimensions& d)
{
    const float width = superstructureWidth(d);
    const float outerX = superstructureOuterX(d);
    const float innerX = outerX - width;
    const float centreX = (outerX + innerX) * 0.5f;
    const float halfLength = d.length * 0.28f;
    const float storey = std::max(2.4f, d.beam * 0.22f);
    const float base = d.freeboard;

    // The long deckhouse with its band of windows (a dark box just proud of both faces).
    b.setColour(kWhite);
    b.addBox(glm::vec3(centreX, base + storey * 0.5f, 0.0f), glm::vec3(width, storey, 2.0f * halfLength),
             MeshBuilder::AllFaces & ~MeshBuilder::MinY);
    b.setColour(kWindow);
    b.addBox(glm::vec3(centreX, base + storey * 0.67f, 0.0f),
             glm::vec3(width + 0.06f, storey * 0.25f, 2.0f * halfLength - 1.2f),
             MeshBuilder::AllFaces & ~MeshBuilder::MinY & ~MeshBuilder::MaxY);

    // The wheelhouse on top, reaching out over the car deck so the master sees both ends.
    const float roof = base + storey;
    const float bridgeHeight = storey * 0.8f;
    const float bridgeInner = innerX - width * 0.35f;
    const float bridgeCentreX = (outerX + bridgeInner) * 0.5f;
    const float bridgeWidth = outerX - bridgeInner;
    const float bridgeHalfLength = d.length * 0.07f;
    b.setColour(kWhite);
    b.addBox(glm::vec3(bridgeCentreX, roof + bridgeHeight * 0.5f, 0.0f),
             glm::vec3(bridgeWidth, bridgeHeight, 2.0f * bridgeHalfLength));
    b.setColour(kWindow);
    b.addBox(glm::vec3(bridgeCentreX, roof + bridgeHeight * 0.62f, 0.0f),
             glm::vec3(bridgeWidth + 0.06f, bridgeHeight * 0.32f, 2.0f * bridgeHalfLength + 0.06f),
             MeshBuilder::AllFaces & ~MeshBuilder::MinY & ~MeshBuilder::MaxY);

    // Mast on the wheelhouse.
    b.setColour(kWhite);
    const float bridgeTop = roof + bridgeHeight;
    b.addFrustum(glm::vec3(bridgeCentreX, bridgeTop, 0.0f), 0.09f, 0.06f, storey, 8, false, true);

    // Funnel aft of the wheelhouse, yellow with a black top.
    const float funnelHeight = storey * 0.85f;
    const float funnelRadius = std::min(width * 0.3f, 0.8f);
    const glm::vec3 funnelBase(centreX, roof, -halfLength * 0.55f);
    b.setColour(kFunnel);
    b.addFrustum(funnelBase, funnelRadius, funnelRadius * 0.9f, funnelHeight * 0.8f, 16, false, false);
    b.setColour(kSoot);
    b.addFrustum(funnelBase + glm::vec3(0.0f, funnelHeight * 0.8f, 0.0f), funnelRadius * 0.9f,
                 funnelRadius * 0.88f, funnelHeight * 0.2f, 16, false, true);

    // Lifeboats on the deckhouse roof, fore and aft of the wheelhouse.
    b.setColour(kLifeboat);
    for (float z : {halfLength * 0.6f, -halfLength * 0.95f + 1.6f})
        b.addBox(glm::vec3(centreX, roof + 0.4f, z), glm::vec3(width * 0.45f, 0.8f, 2.8f),
                 MeshBuilder::AllFaces & ~MeshBuilder::MinY);
}

// Each style's body, in metres; see carDimensions for the public part.
struct CarShape {
    CarDimensions dims;
    float clearance;     // underside of the body
    float beltY;         // top of the lower body, bottom of the windows
    float cabinRear, cabinFront;  // cabin base along z
    float roofRear, roofFront;    // roof along z
    bool openBed;        // pickup: the cabin is short and the bed behind it is open
    bool panelledRear;   // van: no side windows behind the front doors
};

CarShape carShape(CarStyle style)
{
    auto dims = [](float length, float width, float height, float wheelRadius, float wheelBase) {
        CarDimensions d;
        d.length = length;
        d.width = width;
        d.height = height;
        d.wheelRadius = wheelRadius;
        d.wheelWidth = 0.22f;
        d.wheelBase = wheelBase;
        d.track = width - d.wheelWidth;
        return d;
    };
    switch (style) {
    case CarStyle::Sedan:
        return {dims(4.5f, 1.8f, 1.45f, 0.32f, 2.7f), 0.22f, 0.88f, -1.45f, 0.80f, -0.95f, 0.20f, false, false};
    case CarStyle::Hatchback:
        return {dims(3.9f, 1.75f, 1.5f, 0.30f, 2.45f), 0.20f, 0.90f, -1.85f, 0.70f, -1.75f, 0.05f, false, false};
    case CarStyle::Suv:
        return {dims(4.7f, 1.9f, 1.8f, 0.38f, 2.8f), 0.32f, 1.10f, -2.25f, 0.80f, -2.15f, 0.15f, false, false};
    case CarStyle::Pickup:
        return {dims(5.3f, 1.95f, 1.85f, 0.40f, 3.3f), 0.35f, 1.15f, -0.55f, 0.95f, -0.50f, 0.45f, true, false};
    case CarStyle::Van:
        return {dims(4.9f, 1.95f, 2.0f, 0.34f, 3.0f), 0.25f, 1.00f, -2.40f, 1.25f, -2.35f, 0.60f, false, true};
    }
    throw std::invalid_argument("MeshFactory::car: unknown car style " + std::to_string(int(style)));
}

MeshBuilder::BlockCorners taperedBlock(float halfWidthBottom, float halfWidthTop, float y0, float y1,
                                       float zBottom0, float zBottom1, float zTop0, float zTop1)
{
    return {glm::vec3(-halfWidthBottom, y0, zBottom0), glm::vec3(halfWidthBottom, y0, zBottom0),
            glm::vec3(halfWidthBottom, y0, zBottom1),  glm::vec3(-halfWidthBottom, y0, zBottom1),
            glm::vec3(-halfWidthTop, y1, zTop0),       glm::vec3(halfWidthTop, y1, zTop0),
            glm::vec3(halfWidthTop, y1, zTop1),        glm::vec3(-halfWidthTop, y1, zTop1)};
}

}  // namespace

MeshData MeshFactory::box(const glm::vec3& size)
{
    requirePositive("box", "size.x", size.x);
    requirePositive("box", "size.y", size.y);
    requirePositive("box", "size.z", size.z);
    MeshBuilder b("box");
    b.addBox(glm::vec3(0.0f), size);
    return b.finish();
}

MeshData MeshFactory::cylinder(float radius, float height, int segments)
{
    requirePositive("cylinder", "radius", radius);
    requirePositive("cylinder", "height", height);
    requireAtLeast("cylinder", "segments", segments, 3);
    MeshBuilder b("cylinder");
    b.addFrustum(glm::vec3(0.0f, -height * 0.5f, 0.0f), radius, radius, height, segments);
    return b.finish();
}

MeshData MeshFactory::plane(const glm::vec2& size, const glm::ivec2& cells)
{
    requirePositive("plane", "size.x", size.x);
    requirePositive("plane", "size.y", size.y);
    requireAtLeast("plane", "cells.x", cells.x, 1);
    requireAtLeast("plane", "cells.y", cells.y, 1);
    MeshBuilder b("plane");
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int j = 0; j <= cells.y; ++j) {
        for (int i = 0; i <= cells.x; ++i) {
            const float x = size.x * (float(i) / float(cells.x) - 0.5f);
            const float z = size.y * (float(j) / float(cells.y) - 0.5f);
            b.addVertex(glm::vec3(x, 0.0f, z), up);
        }
    }
    const uint32_t row = uint32_t(cells.x + 1);
    for (int j = 0; j < cells.y; ++j) {
        for (int i = 0; i < cells.x; ++i) {
            const uint32_t v00 = uint32_t(j) * row + uint32_t(i);
            const uint32_t v10 = v00 + 1, v01 = v00 + row, v11 = v01 + 1;
            b.addTriangle(v00, v01, v11);
            b.addTriangle(v00, v11, v10);
        }
    }
    return b.finish();
}

MeshData MeshFactory::wedge(const glm::vec3& size)
{
    requirePositive("wedge", "size.x", size.x);
    requirePositive("wedge", "size.y", size.y);
    requirePositive("wedge", "size.z", size.z);
    const glm::vec3 h = size * 0.5f;
    MeshBuilder b("wedge");
    // The top corners at -z sit on the bottom edge; the -z face vanishes and the sides are triangles.
    b.addBlock({glm::vec3(-h.x, -h.y, -h.z), glm::vec3(h.x, -h.y, -h.z), glm::vec3(h.x, -h.y, h.z),
                glm::vec3(-h.x, -h.y, h.z), glm::vec3(-h.x, -h.y, -h.z), glm::vec3(h.x, -h.y, -h.z),
                glm::vec3(h.x, h.y, h.z), glm::vec3(-h.x, h.y, h.z)});
    return b.finish();
}

MeshData MeshFactory::ferryHull(const FerryDimensions& d)
{
    requirePositive("ferryHull", "length", d.length);
    requirePositive("ferryHull", "beam", d.beam);
    requirePositive("ferryHull", "freeboard", d.freeboard);
    requirePositive("ferryHull", "draft", d.draft);
    const std::vector<HullStation> stations = hullStations(d);

    MeshBuilder b("ferryHull");
    buildHullShell(b, d, stations);
    b.nextSubMesh();
    // Lanes end where the superstructure stands.
    buildCarDeck(b, d, stations, superstructureOuterX(d) - superstructureWidth(d));
    b.nextSubMesh();
    buildSuperstructure(b, d);
    return b.finish();
}

float MeshFactory::ferryHeight(const FerryDimensions& d)
{
    const float storey = std::max(2.4f, d.beam * 0.22f);
    // Deck, deckhouse, wheelhouse, mast.
    return d.freeboard + storey + storey * 0.8f + storey;
}

CarDimensions MeshFactory::carDimensions(CarStyle style)
{
    return carShape(style).dims;
}

const char* MeshFactory::carStyleName(CarStyle style)
{
    switch (style) {
    case CarStyle::Sedan: return "sedan";
    case CarStyle::Hatchback: return "hatchback";
    case CarStyle::Suv: return "suv";
    case CarStyle::Pickup: return "pickup";
    case CarStyle::Van: return "van";
    }
    return "unknown";
}

MeshData MeshFactory::car(CarStyle style, const glm::vec4& paint, bool withWheels)
{
    const CarShape s = carShape(style);
    const CarDimensions& d = s.dims;
    const float halfL = d.length * 0.5f;
    const float halfW = d.width * 0.5f;
    // The body sits just inside the wheels' outer faces.
    const float bodyHalfW = halfW - 0.02f;
    MeshBuilder b(std::string("car.") + carStyleName(style));

    // Paint: the lower body (tucked in at the top, its ends sloping back), the roof.
    b.setColour(paint);
    const float bumper = 0.12f;
    if (s.openBed) {
        // Front part up to the cab's back, then the bed: floor, sides and tailgate.
        const float bedFront = s.cabinRear - 0.05f;
        b.addBlock(taperedBlock(bodyHalfW, bodyHalfW - 0.05f, s.clearance, s.beltY, bedFront, halfL - bumper * 0.5f,
                                bedFront, halfL - 0.15f));
        const float bedFloor = s.beltY - 0.45f;
        const float wall = 0.08f;
        const float bedRear = -halfL + bumper * 0.5f;
        b.addBox(glm::vec3(0.0f, (s.clearance + bedFloor) * 0.5f, (bedRear + bedFront) * 0.5f),
                 glm::vec3(2.0f * bodyHalfW, bedFloor - s.clearance, bedFront - bedRear));
        for (float side : {-1.0f, 1.0f})
            b.addBox(glm::vec3(side * (bodyHalfW - wall * 0.5f), (bedFloor + s.beltY) * 0.5f, (bedRear + bedFront) * 0.5f),
                     glm::vec3(wall, s.beltY - bedFloor, bedFront - bedRear), MeshBuilder::AllFaces & ~MeshBuilder::MinY);
        b.addBox(glm::vec3(0.0f, (bedFloor + s.beltY) * 0.5f, bedRear + wall * 0.5f),
                 glm::vec3(2.0f * bodyHalfW - 2.0f * wall, s.beltY - bedFloor, wall),
                 MeshBuilder::AllFaces & ~MeshBuilder::MinY);
    } else {
        b.addBlock(taperedBlock(bodyHalfW, bodyHalfW - 0.05f, s.clearance, s.beltY, -halfL + bumper * 0.5f,
                                halfL - bumper * 0.5f, -halfL + 0.15f, halfL - 0.15f));
    }
    const float cabinHalfW = bodyHalfW - 0.06f;
    const float roofHalfW = cabinHalfW - (s.panelledRear ? 0.04f : 0.14f);
    const auto cabin = taperedBlock(cabinHalfW, roofHalfW, s.beltY, d.height, s.cabinRear, s.cabinFront,
                                    s.roofRear, s.roofFront);
    if (s.panelledRear) {
        // A van's load space is painted all round; only the cab has windows. The two halves meet
        // at an upright plane, whose faces stay out.
        const float split = s.cabinFront - 1.3f;
        const auto load = taperedBlock(cabinHalfW, roofHalfW, s.beltY, d.height, s.cabinRear, split, s.roofRear, split);
        const auto cab = taperedBlock(cabinHalfW, roofHalfW, s.beltY, d.height, split, s.cabinFront, split, s.roofFront);
        b.addBlock(load, MeshBuilder::AllFaces & ~MeshBuilder::MinY & ~MeshBuilder::MaxZ);
        b.addBlock(cab, MeshBuilder::MaxY);
        b.nextSubMesh();
        b.setColour(kGlass);
        b.addBlock(cab, MeshBuilder::MaxZ | MeshBuilder::MinX | MeshBuilder::MaxX);
    } else {
        b.addBlock(cabin, MeshBuilder::MaxY);
        b.nextSubMesh();
        b.setColour(kGlass);
        b.addBlock(cabin, MeshBuilder::MinZ | MeshBuilder::MaxZ | MeshBuilder::MinX | MeshBuilder::MaxX);
    }
    b.nextSubMesh();

    // Trim: bumpers, lights, wheels.
    b.setColour(kTrim);
    const float bumperY = s.clearance + 0.12f;
    for (float z : {halfL - bumper * 0.5f, -halfL + bumper * 0.5f})
        b.addBox(glm::vec3(0.0f, bumperY, z), glm::vec3(2.0f * bodyHalfW - 0.06f, 0.2f, bumper));
    // Lights sit on the sloping ends of the lower body, half sunk into them.
    const float lightY = s.beltY - 0.14f;
    const float slope = (lightY - s.clearance) / (s.beltY - s.clearance);
    const float lightZ = glm::mix(halfL - bumper * 0.5f, halfL - 0.15f, slope);
    // A pickup's tail lights sit on the upright tailgate instead.
    const float rearLightZ = s.openBed ? -(halfL - bumper * 0.5f) : -lightZ;
    for (float side : {-1.0f, 1.0f}) {
        b.setColour(kHeadlight);
        b.addBox(glm::vec3(side * (bodyHalfW - 0.28f), lightY, lightZ), glm::vec3(0.34f, 0.12f, 0.06f));
        b.setColour(kTaillight);
        b.addBox(glm::vec3(side * (bodyHalfW - 0.2f), lightY, rearLightZ), glm::vec3(0.24f, 0.14f, 0.06f));
    }
    if (withWheels) {
        for (float x : {-d.track * 0.5f, d.track * 0.5f})
            for (float z : {-d.wheelBase * 0.5f, d.wheelBase * 0.5f})
                addWheel(b, glm::vec3(x, d.wheelRadius, z), d.wheelRadius, d.wheelWidth, 16);
    }
    return b.finish();
}

MeshData MeshFactory::wheel(float radius, float width, int segments)
{
    requirePositive("wheel", "radius", radius);
    requirePositive("wheel", "width", width);
    requireAtLeast("wheel", "segments", segments, 3);
    MeshBuilder b("wheel");
    addWheel(b, glm::vec3(0.0f), radius, width, segments);
    return b.finish();
}

MeshData MeshFactory::quay(const glm::vec3& size)
{
    requirePositive("quay", "size.x", size.x);
    requirePositive("quay", "size.y", size.y);
    requirePositive("quay", "size.z", size.z);
    const float halfW = size.x * 0.5f, halfD = size.z * 0.5f;
    // Fenders stand out from the concrete face up to the documented seaward edge.
    const float fenderDepth = std::min(0.35f, size.z * 0.1f);
    const float face = halfD - fenderDepth;
    const float stripe = std::min(0.4f, size.z * 0.1f);
    MeshBuilder b("quay");

    b.setColour(kConcreteSide);
    b.addBox(glm::vec3(0.0f, -size.y * 0.5f, (face - halfD) * 0.5f), glm::vec3(size.x, size.y, face + halfD),
             MeshBuilder::AllFaces & ~MeshBuilder::MaxY);
    // The top: concrete, then the yellow edge line along the seaward side.
    const float lineStart = face - stripe - 0.25f;
    b.setColour(kConcrete);
    b.addFlatQuad(glm::vec3(-halfW, 0.0f, -halfD), glm::vec3(-halfW, 0.0f, lineStart),
                  glm::vec3(halfW, 0.0f, lineStart), glm::vec3(halfW, 0.0f, -halfD));
    b.setColour(kLaneYellow);
    b.addFlatQuad(glm::vec3(-halfW, 0.0f, lineStart), glm::vec3(-halfW, 0.0f, lineStart + stripe),
                  glm::vec3(halfW, 0.0f, lineStart + stripe), glm::vec3(halfW, 0.0f, lineStart));
    b.setColour(kConcrete);
    b.addFlatQuad(glm::vec3(-halfW, 0.0f, lineStart + stripe), glm::vec3(-halfW, 0.0f, face),
                  glm::vec3(halfW, 0.0f, face), glm::vec3(halfW, 0.0f, lineStart + stripe));

    b.setColour(kFender);
    const float fenderWidth = std::min(0.6f, size.x * 0.2f);
    const int fenders = std::max(1, int(size.x / 6.0f));
    for (int i = 0; i < fenders; ++i) {
        const float x = -halfW + size.x * (float(i) + 0.5f) / float(fenders);
        b.addBox(glm::vec3(x, -size.y * 0.5f, face + fenderDepth * 0.5f),
                 glm::vec3(fenderWidth, size.y * 0.8f, fenderDepth), MeshBuilder::AllFaces & ~MeshBuilder::MinZ);
    }
    return b.finish();
}

MeshData MeshFactory::bollard(float height, float radius)
{
    requirePositive("bollard", "height", height);
    requirePositive("bollard", "radius", radius);
    MeshBuilder b("bollard");
    b.setColour(kBollard);
    const float plate = height * 0.1f, post = height * 0.72f, cap = height - plate - post;
    b.addFrustum(glm::vec3(0.0f), radius, radius * 0.95f, plate, 16, true, true);
    b.addFrustum(glm::vec3(0.0f, plate, 0.0f), radius * 0.6f, radius * 0.52f, post, 16, false, false);
    b.addFrustum(glm::vec3(0.0f, plate + post, 0.0f), radius * 0.82f, radius * 0.78f, cap, 16, true, true);
    return b.finish();
}

MeshData MeshFactory::lighthouse(float height)
{
    requirePositive("lighthouse", "height", height);
    const float r = height * 0.13f;
    const float towerTop = height * 0.74f;
    const float topRadius = r * 0.68f;
    MeshBuilder b("lighthouse");

    const int bands = 5;
    for (int i = 0; i < bands; ++i) {
        const float t0 = float(i) / bands, t1 = float(i + 1) / bands;
        b.setColour(i % 2 == 0 ? kWhite : kTowerRed);
        b.addFrustum(glm::vec3(0.0f, towerTop * t0, 0.0f), glm::mix(r, topRadius, t0), glm::mix(r, topRadius, t1),
                     towerTop * (t1 - t0), 24, i == 0, false);
    }
    const float galleryTop = height * 0.77f;
    b.setColour(kGallery);
    b.addFrustum(glm::vec3(0.0f, towerTop, 0.0f), r * 0.9f, r * 0.9f, galleryTop - towerTop, 24);
    const float lanternTop = height * 0.88f;
    b.setColour(kTowerRed);
    b.addFrustum(glm::vec3(0.0f, lanternTop, 0.0f), r * 0.56f, 0.0f, height - lanternTop, 24, true, false);
    b.nextSubMesh();
    b.setColour(kLantern);
    b.addFrustum(glm::vec3(0.0f, galleryTop, 0.0f), r * 0.45f, r * 0.45f, lanternTop - galleryTop, 24, false, false);
    return b.finish();
}

}  // namespace skipper
