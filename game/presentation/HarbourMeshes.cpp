/*
 * Generates the harbour's geometry from a few dimensions, so proportions follow the size asked for
 * instead of being modelled by hand. Each builder first checks its dimensions, since later steps
 * divide by them or scale with them, then fills its own MeshBuilder and returns the finished mesh.
 * Colour is builder state: each setColor must precede the shapes it paints. defineShapes ties
 * these builders to the shape names and parameters that MeshFactory looks up, and the window grid
 * itself is laid out by WindowPanes.
 */
#include "game/presentation/HarbourMeshes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFactory.h"
#include "game/presentation/Livery.h"
#include "game/presentation/WindowPanes.h"

using skipper::MeshBuilder;
using skipper::MeshData;
using skipper::MeshFactory;
using namespace Livery;

MeshData HarbourMeshes::quay(const glm::vec3& size) {
    MeshFactory::requirePositive("HarbourMeshes::quay", "size.x", size.x);
    MeshFactory::requirePositive("HarbourMeshes::quay", "size.y", size.y);
    MeshFactory::requirePositive("HarbourMeshes::quay", "size.z", size.z);
    const float halfW = size.x * 0.5f, halfD = size.z * 0.5f;
    // Fenders stand out from the concrete face up to the documented seaward edge.
    const float fenderDepth = std::min(0.35f, size.z * 0.1f);
    // The concrete stops short of the seaward limit to leave room for the fenders: at depth 10 the
    // limit is z = 5 and the face is at 4.65.
    const float face = halfD - fenderDepth;
    const float stripe = std::min(0.4f, size.z * 0.1f);
    MeshBuilder b("quay");

    b.setColor(kConcreteSide);
    // The box runs from -halfD to face, so its centre lies slightly behind the origin (-0.175 at
    // depth 10). Its top is left out because the three quads below cover y = 0, and two surfaces
    // in one plane would flicker.
    b.addBox(glm::vec3(0.0f, -size.y * 0.5f, (face - halfD) * 0.5f), glm::vec3(size.x, size.y, face + halfD),
             MeshBuilder::AllFaces & ~MeshBuilder::MaxY);
    // The top: concrete, then the yellow edge line along the seaward side.
    const float lineStart = face - stripe - 0.25f;
    b.setColor(kConcrete);
    b.addFlatQuad(glm::vec3(-halfW, 0.0f, -halfD), glm::vec3(-halfW, 0.0f, lineStart),
                  glm::vec3(halfW, 0.0f, lineStart), glm::vec3(halfW, 0.0f, -halfD));
    // The three top strips share their border values exactly, leaving neither gap nor overlap. At
    // depth 10 the yellow runs from z = 4.0 to 4.4, with 0.25 of concrete left up to the face.
    b.setColor(kLaneYellow);
    b.addFlatQuad(glm::vec3(-halfW, 0.0f, lineStart), glm::vec3(-halfW, 0.0f, lineStart + stripe),
                  glm::vec3(halfW, 0.0f, lineStart + stripe), glm::vec3(halfW, 0.0f, lineStart));
    b.setColor(kConcrete);
    b.addFlatQuad(glm::vec3(-halfW, 0.0f, lineStart + stripe), glm::vec3(-halfW, 0.0f, face),
                  glm::vec3(halfW, 0.0f, face), glm::vec3(halfW, 0.0f, lineStart + stripe));

    b.setColor(kFender);
    const float fenderWidth = std::min(0.6f, size.x * 0.2f);
    // One fender for each full 6 units, and at least one on a short quay. A 30 wide quay gets 5,
    // centred in equal shares at x = -12, -6, 0, 6 and 12.
    const int fenders = std::max(1, int(size.x / 6.0f));
    for (int i = 0; i < fenders; ++i) {
        const float x = -halfW + size.x * (float(i) + 0.5f) / float(fenders);
        // The side that lies against the concrete is never seen, so it is omitted.
        b.addBox(glm::vec3(x, -size.y * 0.5f, face + fenderDepth * 0.5f),
                 glm::vec3(fenderWidth, size.y * 0.8f, fenderDepth), MeshBuilder::AllFaces & ~MeshBuilder::MinZ);
    }
    return b.finish();
}

MeshData HarbourMeshes::bollard(float height, float radius) {
    MeshFactory::requirePositive("HarbourMeshes::bollard", "height", height);
    MeshFactory::requirePositive("HarbourMeshes::bollard", "radius", radius);
    MeshBuilder b("bollard");
    b.setColor(kBollard);
    // The cap takes what plate and post leave, so the three parts add up to the full height: 0.08,
    // 0.576 and 0.144 for a height of 0.8.
    const float plate = height * 0.1f, post = height * 0.72f, cap = height - plate - post;
    b.addFrustum(glm::vec3(0.0f), radius, radius * 0.95f, plate, 16, true, true);
    // The post needs no end discs, as the wider plate and cap cover both ends.
    b.addFrustum(glm::vec3(0.0f, plate, 0.0f), radius * 0.6f, radius * 0.52f, post, 16, false, false);
    b.addFrustum(glm::vec3(0.0f, plate + post, 0.0f), radius * 0.82f, radius * 0.78f, cap, 16, true, true);
    return b.finish();
}

MeshData HarbourMeshes::lighthouse(float height) {
    MeshFactory::requirePositive("HarbourMeshes::lighthouse", "height", height);
    const float r = height * 0.13f;
    const float towerTop = height * 0.74f;
    const float topRadius = r * 0.68f;
    MeshBuilder b("lighthouse");

    const int bands = 5;
    for (int i = 0; i < bands; ++i) {
        const float t0 = float(i) / bands, t1 = float(i + 1) / bands;
        b.setColor(i % 2 == 0 ? kWhite : kTowerRed);
        // Both radii come from the same interpolation along the tower, so the top of one band
        // matches the bottom of the next and the taper has no steps. Only the lowest band closes
        // its underside. With 5 bands, the first and last are white.
        b.addFrustum(glm::vec3(0.0f, towerTop * t0, 0.0f), glm::mix(r, topRadius, t0), glm::mix(r, topRadius, t1),
                     towerTop * (t1 - t0), 24, i == 0, false);
    }
    const float galleryTop = height * 0.77f;
    b.setColor(kGallery);
    b.addFrustum(glm::vec3(0.0f, towerTop, 0.0f), r * 0.9f, r * 0.9f, galleryTop - towerTop, 24);
    const float lanternTop = height * 0.88f;
    b.setColor(kTowerRed);
    // The roof is added before nextSubMesh although it sits above the lantern, because it belongs
    // to the structure. For a height of 14 it spans 12.32 to 14, and the lantern fills the gap
    // from 10.78 up to it.
    b.addFrustum(glm::vec3(0.0f, lanternTop, 0.0f), r * 0.56f, 0.0f, height - lanternTop, 24, true, false);
    // Everything added from here on is sub-mesh 1, which must stay in step with LighthousePart.
    b.nextSubMesh();
    b.setColor(kLantern);
    b.addFrustum(glm::vec3(0.0f, galleryTop, 0.0f), r * 0.45f, r * 0.45f, lanternTop - galleryTop, 24, false, false);
    return b.finish();
}

MeshData HarbourMeshes::tree(float height) {
    MeshFactory::requirePositive("HarbourMeshes::tree", "height", height);
    MeshBuilder b("tree");
    b.setColor(kBark);
    b.addFrustum(glm::vec3(0.0f), 0.05f * height, 0.035f * height, 0.3f * height, 8, false, true);
    b.setColor(kFir);
    // The parts overlap so that no gap shows between them: for a height of 8 the trunk ends at
    // 2.4, the lower cone spans 1.6 to 6 and the upper one 3.84 to 8.
    b.addFrustum(glm::vec3(0.0f, 0.2f * height, 0.0f), 0.3f * height, 0.0f, 0.55f * height, 10);
    b.setColor(kFirLight);
    b.addFrustum(glm::vec3(0.0f, 0.48f * height, 0.0f), 0.22f * height, 0.0f, 0.52f * height, 10);
    return b.finish();
}

MeshData HarbourMeshes::windowPanes(glm::vec2 size, glm::ivec2 panes, bool backing) {
    MeshFactory::requirePositive("HarbourMeshes::windowPanes", "size.x", size.x);
    MeshFactory::requirePositive("HarbourMeshes::windowPanes", "size.y", size.y);
    MeshFactory::requireAtLeast("HarbourMeshes::windowPanes", "panes.x", panes.x, 1);
    MeshFactory::requireAtLeast("HarbourMeshes::windowPanes", "panes.y", panes.y, 1);
    MeshBuilder b("windowPanes");
    // The gap is at most a fifth of the smaller pane side, so small panes keep most of their area.
    // For 6 by 2 with 4 by 1 panes, a fifth would be 0.3 and the 0.14 limit applies.
    const float frame = std::min(0.14f, std::min(size.x / float(panes.x), size.y / float(panes.y)) * 0.2f);
    // The seed depends on the pane counts alone, so two meshes with equal counts have the same dim
    // panes whatever their size.
    WindowPanes::addGrid(b, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(1.0f, 0.0f, 0.0f), size, panes,
                         frame, backing, unsigned(panes.x * 7 + panes.y));
    return b.finish();
}

MeshData HarbourMeshes::tyreTracks(float length, float gauge, float width, const glm::vec4& ground) {
    MeshFactory::requirePositive("HarbourMeshes::tyreTracks", "length", length);
    MeshFactory::requirePositive("HarbourMeshes::tyreTracks", "gauge", gauge);
    MeshFactory::requirePositive("HarbourMeshes::tyreTracks", "width", width);
    MeshBuilder b("tyreTracks");
    // Lifted off the ground plane, as strips lying exactly in it would flicker.
    const float y = 0.01f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Pieces are at most 1.5 long, short enough for the wear to vary along the strip: a length of
    // 24 gives 16.
    const int steps = std::max(2, int(std::ceil(length / 1.5f)));
    // Darkest where every car brakes for the ramp, fading back; a slow wobble in the wear keeps
    // the strips from reading as paint. Each strip is darkest along its middle, its edges the ground.
    auto worn = [&](int step, float strip) {
        const float t = float(step) / float(steps);
        // The wobble factor stays within 0.7 to 1, and the fade reaches zero at the last step, so
        // the strip ends exactly in the ground colour. The strip's sign shifts the wobble so that
        // left and right differ.
        const float wear = std::pow(1.0f - t, 1.4f) * (0.85f + 0.15f * std::sin(float(step) * 1.7f + strip * 2.3f));
        return glm::vec4(glm::vec3(ground) * (1.0f - 0.3f * wear), ground.a);
    };
    for (float strip : {-1.0f, 1.0f}) {
        const float middle = strip * gauge * 0.5f, half = width * 0.5f;
        for (int k = 0; k < steps; ++k) {
            const float z0 = -length * float(k) / float(steps), z1 = -length * float(k + 1) / float(steps);
            const glm::vec4 c0 = worn(k, strip), c1 = worn(k + 1, strip);
            for (float edge : {-1.0f, 1.0f}) {
                const float xe = middle + edge * half;
                // Each piece is two quads that meet along the middle, where the worn colour sits;
                // a single quad across the strip would have only ground coloured corners and show
                // no wear. The halves are mirrored, so the facing direction is given explicitly.
                b.addQuadFacing(glm::vec3(middle, y, z0), glm::vec3(xe, y, z0), glm::vec3(xe, y, z1),
                                glm::vec3(middle, y, z1), up, {c0, ground, ground, c1});
            }
        }
    }
    return b.finish();
}

namespace {
using P = MeshFactory::Parameter;
using skipper::MeshShape;

}  // namespace

// Each lambda reads its parameters by the names declared beside it, so a rename must change both.
// The defaults repeat those in the header and need to be kept equal to them.
void HarbourMeshes::defineShapes() {
    MeshFactory::define({"quay", {P::vector("size", {30, 3, 10}, "[x, y, z]")}, [](const MeshShape& s) {
                             return HarbourMeshes::quay(s.vec3("size"));
                         }});
    MeshFactory::define({"bollard", {P::number("height", 0.8f), P::number("radius", 0.22f)}, [](const MeshShape& s) {
                             return HarbourMeshes::bollard(s.number("height"), s.number("radius"));
                         }});
    MeshFactory::define({"lighthouse", {P::number("height", 14)}, [](const MeshShape& s) {
                             return HarbourMeshes::lighthouse(s.number("height"));
                         }});
    MeshFactory::define(
        {"tree", {P::number("height", 8)}, [](const MeshShape& s) { return HarbourMeshes::tree(s.number("height")); }});
    MeshFactory::define({"windowPanes",
                         {P::vector("size", {6, 2}, "[x, y]"), P::wholes("panes", {4, 1}, 1, 64, "[across, up]"),
                          P::flag("backing", false)},
                         [](const MeshShape& s) {
                             return HarbourMeshes::windowPanes(s.vec2("size"), s.wholes2("panes"), s.flag("backing"));
                         }});
    MeshFactory::define({"tyreTracks",
                         {P::number("length", 24), P::number("gauge", 1.7f), P::number("width", 0.5f),
                          P::color("ground", Livery::kConcrete)},
                         [](const MeshShape& s) {
                             return HarbourMeshes::tyreTracks(s.number("length"), s.number("gauge"), s.number("width"),
                                                              s.color("ground"));
                         }});
}
