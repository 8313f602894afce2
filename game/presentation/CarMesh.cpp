/*
 * Builds car and wheel meshes from a few measurements per style and registers both as named
 * shapes. A style selects a row of heights and z positions; the build stacks a lower body, a cabin
 * and trim from tapered blocks and boxes, stepping to the next sub-mesh twice so that paint, glass
 * and trim keep their fixed numbers. In a shape description the style travels as its name, written
 * by the shared-mesh request and searched for again when the shape is built, so names and
 * parameter keys must agree on both sides.
 */
#include "game/presentation/CarMesh.h"

#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFactory.h"
#include "game/presentation/Livery.h"

using skipper::MeshBuilder;
using skipper::MeshData;
using skipper::MeshFactory;
using namespace Livery;

namespace {

// Feeds both the choices declared for the "car" shape and the search by name, so a new style must
// be added here as well as to the two switches.
constexpr CarStyle kStyles[] = {CarStyle::Sedan, CarStyle::Hatchback, CarStyle::Suv, CarStyle::Pickup, CarStyle::Van};

// A wheel on the x axis centred at `centre`: the hub is `width` wide, the tyre a little narrower.
void addWheel(MeshBuilder& b, const glm::vec3& centre, float radius, float width, int segments) {
    // The wheel's placement is multiplied onto the caller's transform, which is put back at the
    // end so that later pieces are not turned or moved.
    const glm::mat4 saved = b.transform();
    // The frustum is built along y; turn it onto x.
    b.setTransform(saved * glm::translate(glm::mat4(1.0f), centre) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    // Being narrower lets the hub stand out of the tyre instead of sharing its end planes: a width
    // of 0.22 gives a tyre of 0.189, so the hub shows about 15 mm on each side. Both start half
    // their own width below the origin, which centres them.
    const float tyreWidth = width * 0.86f;
    b.setColor(kTyre);
    b.addFrustum(glm::vec3(0.0f, -tyreWidth * 0.5f, 0.0f), radius, radius, tyreWidth, segments);
    b.setColor(kHub);
    b.addFrustum(glm::vec3(0.0f, -width * 0.5f, 0.0f), radius * 0.58f, radius * 0.58f, width, segments);
    b.setTransform(saved);
}

// Each style's body, in metres; see carDimensions for the public part.
struct CarShape {
    // All z values are measured from the car's middle with the front positive, all heights from
    // the ground.
    CarDimensions dims;
    float clearance;              // underside of the body
    float beltY;                  // top of the lower body, bottom of the windows
    float cabinRear, cabinFront;  // cabin base along z
    float roofRear, roofFront;    // roof along z
    bool openBed;                 // pickup: the cabin is short and the bed behind it is open
    bool panelledRear;            // van: no side windows behind the front doors
};

// The rows are filled by position, so their order must follow the fields of CarShape. A roof
// shorter than the cabin base at either end is what slopes the windscreen and rear window.
CarShape carShape(CarStyle style) {
    auto dims = [](float length, float width, float height, float wheelRadius, float wheelBase) {
        CarDimensions d;
        d.length = length;
        d.width = width;
        d.height = height;
        d.wheelRadius = wheelRadius;
        d.wheelWidth = 0.22f;
        d.wheelBase = wheelBase;
        // Puts the wheels' outer faces exactly on the car's width: a sedan's track is 1.8 - 0.22 =
        // 1.58, so a wheel centre lies at 0.79 and its outer face at 0.79 + 0.11 = 0.90.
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
    // Reached only by a value outside the enumeration; styleName answers "unknown" for the same
    // value instead of throwing.
    throw std::invalid_argument("CarMesh::car: unknown car style " + std::to_string(int(style)));
}

// A block symmetric in x whose top may be narrower and shifted in z against its bottom. The
// corners are the bottom four, then the top four, both going round from (-x, first z) in the same
// direction; addBlock depends on that order.
MeshBuilder::BlockCorners taperedBlock(float halfWidthBottom, float halfWidthTop, float y0, float y1, float zBottom0,
                                       float zBottom1, float zTop0, float zTop1) {
    return {glm::vec3(-halfWidthBottom, y0, zBottom0), glm::vec3(halfWidthBottom, y0, zBottom0),
            glm::vec3(halfWidthBottom, y0, zBottom1),  glm::vec3(-halfWidthBottom, y0, zBottom1),
            glm::vec3(-halfWidthTop, y1, zTop0),       glm::vec3(halfWidthTop, y1, zTop0),
            glm::vec3(halfWidthTop, y1, zTop1),        glm::vec3(-halfWidthTop, y1, zTop1)};
}

}  // namespace

CarDimensions CarMesh::dimensions(CarStyle style) { return carShape(style).dims; }

const char* CarMesh::styleName(CarStyle style) {
    switch (style) {
        case CarStyle::Sedan: return "sedan";
        case CarStyle::Hatchback: return "hatchback";
        case CarStyle::Suv: return "suv";
        case CarStyle::Pickup: return "pickup";
        case CarStyle::Van: return "van";
    }
    return "unknown";
}

MeshData CarMesh::build(CarStyle style, const glm::vec4& paint, bool withWheels) {
    // Throws for an unknown style before any geometry is begun.
    const CarShape s = carShape(style);
    const CarDimensions& d = s.dims;
    const float halfL = d.length * 0.5f;
    const float halfW = d.width * 0.5f;
    // The body sits just inside the wheels' outer faces.
    const float bodyHalfW = halfW - 0.02f;
    MeshBuilder b(std::string("car.") + styleName(style));

    // Paint: the lower body (tucked in at the top, its ends sloping back), the roof.
    b.setColor(paint);
    const float bumper = 0.12f;
    if (s.openBed) {
        // Front part up to the cab's back, then the bed: floor, sides and tailgate.
        const float bedFront = s.cabinRear - 0.05f;
        b.addBlock(taperedBlock(bodyHalfW, bodyHalfW - 0.05f, s.clearance, s.beltY, bedFront, halfL - bumper * 0.5f,
                                bedFront, halfL - 0.15f));
        const float bedFloor = s.beltY - 0.45f;
        const float wall = 0.08f;
        const float bedRear = -halfL + bumper * 0.5f;
        // A solid box from the underside to the bed floor, 0.35 to 0.70 for the pickup. The walls
        // and tailgate stand on it, which is why they leave out their bottom faces.
        b.addBox(glm::vec3(0.0f, (s.clearance + bedFloor) * 0.5f, (bedRear + bedFront) * 0.5f),
                 glm::vec3(2.0f * bodyHalfW, bedFloor - s.clearance, bedFront - bedRear));
        for (float side : {-1.0f, 1.0f})
            b.addBox(
                glm::vec3(side * (bodyHalfW - wall * 0.5f), (bedFloor + s.beltY) * 0.5f, (bedRear + bedFront) * 0.5f),
                glm::vec3(wall, s.beltY - bedFloor, bedFront - bedRear), MeshBuilder::AllFaces & ~MeshBuilder::MinY);
        // Narrower by both walls so that it fits between them without overlapping: 1.91 - 0.16 =
        // 1.75 for the pickup.
        b.addBox(glm::vec3(0.0f, (bedFloor + s.beltY) * 0.5f, bedRear + wall * 0.5f),
                 glm::vec3(2.0f * bodyHalfW - 2.0f * wall, s.beltY - bedFloor, wall),
                 MeshBuilder::AllFaces & ~MeshBuilder::MinY);
    } else {
        // The bottom reaches 0.06 short of each end and the top 0.15 short, which gives the slope
        // the lights are later placed on.
        b.addBlock(taperedBlock(bodyHalfW, bodyHalfW - 0.05f, s.clearance, s.beltY, -halfL + bumper * 0.5f,
                                halfL - bumper * 0.5f, -halfL + 0.15f, halfL - 0.15f));
    }
    const float cabinHalfW = bodyHalfW - 0.06f;
    // A van's sides lean in by only 0.04 over the cabin's height, the other styles' by 0.14.
    const float roofHalfW = cabinHalfW - (s.panelledRear ? 0.04f : 0.14f);
    const auto cabin =
        taperedBlock(cabinHalfW, roofHalfW, s.beltY, d.height, s.cabinRear, s.cabinFront, s.roofRear, s.roofFront);
    if (s.panelledRear) {
        // A van's load space is painted all round; only the cab has windows. The two halves meet
        // at an upright plane, whose faces stay out.
        const float split = s.cabinFront - 1.3f;
        const auto load = taperedBlock(cabinHalfW, roofHalfW, s.beltY, d.height, s.cabinRear, split, s.roofRear, split);
        const auto cab =
            taperedBlock(cabinHalfW, roofHalfW, s.beltY, d.height, split, s.cabinFront, split, s.roofFront);
        b.addBlock(load, MeshBuilder::AllFaces & ~MeshBuilder::MinY & ~MeshBuilder::MaxZ);
        b.addBlock(cab, MeshBuilder::MaxY);
        b.nextSubMesh();
        b.setColor(kGlass);
        b.addBlock(cab, MeshBuilder::MaxZ | MeshBuilder::MinX | MeshBuilder::MaxX);
    } else {
        // Only the roof is painted; the same block's four sides follow as glass, so their edges
        // meet exactly. The bottom is left out because it rests on the lower body.
        b.addBlock(cabin, MeshBuilder::MaxY);
        b.nextSubMesh();
        b.setColor(kGlass);
        b.addBlock(cabin, MeshBuilder::MinZ | MeshBuilder::MaxZ | MeshBuilder::MinX | MeshBuilder::MaxX);
    }
    // Either branch above has stepped once, so this second step reaches Trim.
    b.nextSubMesh();

    // Trim: bumpers, lights, wheels.
    b.setColor(kTrim);
    const float bumperY = s.clearance + 0.12f;
    // Centred half a bumper inside each end, so the outer faces land exactly on ±length/2 and
    // define the car's full length.
    for (float z : {halfL - bumper * 0.5f, -halfL + bumper * 0.5f})
        b.addBox(glm::vec3(0.0f, bumperY, z), glm::vec3(2.0f * bodyHalfW - 0.06f, 0.2f, bumper));
    // Lights sit on the sloping ends of the lower body, half sunk into them.
    const float lightY = s.beltY - 0.14f;
    // How far up the sloping end the lights are, 0 at the underside and 1 at the belt. A sedan has
    // (0.74 - 0.22) / 0.66 = 0.79, which puts the surface at z = 2.12 between 2.19 and 2.10; the
    // box, 0.06 deep, then stands out by 0.03.
    const float slope = (lightY - s.clearance) / (s.beltY - s.clearance);
    const float lightZ = glm::mix(halfL - bumper * 0.5f, halfL - 0.15f, slope);
    // A pickup's tail lights sit on the upright tailgate instead.
    const float rearLightZ = s.openBed ? -(halfL - bumper * 0.5f) : -lightZ;
    for (float side : {-1.0f, 1.0f}) {
        b.setColor(kHeadlight);
        b.addBox(glm::vec3(side * (bodyHalfW - 0.28f), lightY, lightZ), glm::vec3(0.34f, 0.12f, 0.06f));
        b.setColor(kTaillight);
        b.addBox(glm::vec3(side * (bodyHalfW - 0.2f), lightY, rearLightZ), glm::vec3(0.24f, 0.14f, 0.06f));
    }
    if (withWheels) {
        // Each centre is one radius above the ground, so the tyres touch y = 0.
        for (float x : {-d.track * 0.5f, d.track * 0.5f})
            for (float z : {-d.wheelBase * 0.5f, d.wheelBase * 0.5f})
                addWheel(b, glm::vec3(x, d.wheelRadius, z), d.wheelRadius, d.wheelWidth, 16);
    }
    return b.finish();
}

MeshData CarMesh::wheel(float radius, float width, int segments) {
    MeshFactory::requirePositive("CarMesh::wheel", "radius", radius);
    MeshFactory::requirePositive("CarMesh::wheel", "width", width);
    // Fewer than three segments enclose no area.
    MeshFactory::requireAtLeast("CarMesh::wheel", "segments", segments, 3);
    MeshBuilder b("wheel");
    addWheel(b, glm::vec3(0.0f), radius, width, segments);
    return b.finish();
}

// Describes the mesh by shape name and parameters instead of building it here. The keys must match
// those declared in defineShapes, whose builder reads them back.
std::shared_ptr<const skipper::Mesh> CarMesh::shared(CarStyle style, const glm::vec4& paint, bool wheels) {
    return skipper::Mesh::procedural(MeshFactory::shape("car")
                                         .setChoice("style", styleName(style))
                                         .setColor("paint", paint)
                                         .setFlag("wheels", wheels));
}

namespace {
using P = MeshFactory::Parameter;

// The inverse of styleName. The comparison is exact, so "SUV" does not find "suv" and throws.
CarStyle styleNamed(const std::string& name) {
    for (CarStyle s : kStyles)
        if (name == CarMesh::styleName(s)) return s;
    throw std::invalid_argument("CarMesh::car: unknown car style \"" + name + "\"");
}

}  // namespace

void CarMesh::defineShapes() {
    std::vector<std::string> styles;
    for (CarStyle s : kStyles) styles.push_back(CarMesh::styleName(s));
    MeshFactory::define(
        {"car",
         {P::choice("style", styles, "sedan"), P::color("paint", {0.8f, 0.1f, 0.1f, 1.0f}), P::flag("wheels", true)},
         [](const skipper::MeshShape& s) {
             return CarMesh::build(styleNamed(s.choice("style")), s.color("paint"), s.flag("wheels"));
         }});
    // Segments default to 20 and are limited to 3 to 512; the lower limit matches the check in
    // wheel.
    MeshFactory::define({"wheel",
                         {P::number("radius", 0.35f), P::number("width", 0.22f), P::whole("segments", 20, 3, 512)},
                         [](const skipper::MeshShape& s) {
                             return CarMesh::wheel(s.number("radius"), s.number("width"), s.whole("segments"));
                         }});
}
