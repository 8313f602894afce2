#pragma once
// The sea's grid for the GL device: a square in -1..1 whose cells grow away from the middle, fine
// where the camera is, laid out in square tiles, each with its own vertices, so a view draws only
// the tiles it can see (most of the grid lies behind or beside the camera). With it, what decides
// a tile's program: the outlines foam can reach and whether a tile overlaps one.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlResources.h"
#include "engine/render/RenderDevice.h"

namespace skipper::GlSeaGrid {

// Lines at warp(u) = kSeaWarpLinear u + kSeaWarpCubic u^3 + the rest u^5 for u evenly in -1..1:
// cells of about 0.45 m under the camera on a 1200 m sea, growing with the square of the distance
// out and faster past a hundred metres or so, where the waves' heights fade (see SeaVertex.glsl)
// and a cell spans a few pixels only: a far cell is about as tall on screen as a near one instead
// of a sliver of a pixel, and each triangle costs a software renderer's main thread its setup.
constexpr int kSeaCells = 96;
constexpr float kSeaWarpLinear = 0.036f;
constexpr float kSeaWarpCubic = 0.5f;
constexpr int kSeaTileCells = 4;
constexpr int kSeaTiles = kSeaCells / kSeaTileCells;
static_assert(kSeaCells % kSeaTileCells == 0, "whole tiles");
constexpr int kSeaTileIndices = kSeaTileCells * kSeaTileCells * 6;
// Past this the high sea's finer ripples have faded out (see SeaFragment.glsl).
constexpr float kFineRippleDistance = 56.0f;

struct SeaGrid {
    std::vector<GlVertex> vertices;
    std::vector<uint32_t> indices;
};

// The whole grid, tile after tile, each tile's indices kSeaTileIndices long.
SeaGrid seaGrid();

// A sea tile's place in the world: x0, z0, x1, z1.
glm::vec4 seaTileBox(int tile, glm::vec2 centre, float halfExtent);

// The tiles of the sea grid a view can see, in order. `amplitude` is how far the waves lift or
// lower the grid.
std::vector<int> visibleSeaTiles(const glm::mat4& viewProj, glm::vec2 centre, float halfExtent, float level,
                                 float amplitude);

// Four corners round all the water a hull's foam can whiten (the bounds SeaFragment.glsl's
// wakeFoamAt leaves at once outside): from its bow back to the end of its trail, widening behind
// the stern.
std::array<glm::vec2, 4> wakeOutline(const SeaParams::Wake& wake);
// Round the band of foam a wall's rectangle can have (shoreFoamAt leaves at once past its width).
std::array<glm::vec2, 4> shoreOutline(const SeaParams::Shore& shore);
// Whether a convex outline and a box (x0, z0, x1, z1) overlap: no axis of either separates them.
bool overlaps(const std::array<glm::vec2, 4>& outline, const glm::vec4& box);

}  // namespace skipper::GlSeaGrid
