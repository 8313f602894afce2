/*
 * Builds a flat, tiled square grid over -1..1, and works out which tiles are in view and whether a
 * wake or shore outline touches a box. Vertices and seaTileBox go through the same warp, so the
 * boxes fit the tiles when both use the same centre and half extent. Tiles are numbered along x
 * first, then z, in the grid and box code alike, so these must change together. In the 2D values,
 * y holds world z.
 */
#include "engine/render/GlSeaGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Frustum.h"

namespace skipper::GlSeaGrid {

namespace {
// An odd polynomial whose coefficients sum to 1, so -1, 0 and 1 map to themselves and the grid's
// edges stay put; near 0 the slope is kSeaWarpLinear.
float seaWarp(float u) {
    const float u2 = u * u;
    return u * (kSeaWarpLinear + u2 * (kSeaWarpCubic + u2 * (1.0f - kSeaWarpLinear - kSeaWarpCubic)));
}
// A grid line's place in -1..1 before the warp.
float seaLine(int i) { return 2.0f * (float(i) / float(kSeaCells) - 0.5f); }
}  // namespace

SeaGrid seaGrid() {
    SeaGrid g;
    constexpr int side = kSeaTileCells + 1;
    g.vertices.reserve(size_t(kSeaTiles * kSeaTiles * side * side));
    g.indices.reserve(size_t(kSeaTiles * kSeaTiles * kSeaTileIndices));
    for (int tz = 0; tz < kSeaTiles; ++tz)
        for (int tx = 0; tx < kSeaTiles; ++tx) {
            const uint32_t first = uint32_t(g.vertices.size());
            for (int j = 0; j < side; ++j)
                for (int i = 0; i < side; ++i) {
                    // Neighbouring tiles each store their shared border, but compute it from the
                    // same line number, so the positions are equal and no crack opens.
                    const float x = seaWarp(seaLine(tx * kSeaTileCells + i));
                    const float z = seaWarp(seaLine(tz * kSeaTileCells + j));
                    g.vertices.push_back(GlVertex{{x, 0.0f, z}, {0.0f, 1.0f, 0.0f}, {255, 255, 255, 255}});
                }
            for (int j = 0; j < kSeaTileCells; ++j)
                for (int i = 0; i < kSeaTileCells; ++i) {
                    const uint32_t v00 = first + uint32_t(j * side + i);
                    const uint32_t v10 = v00 + 1, v01 = v00 + side, v11 = v01 + 1;
                    g.indices.insert(g.indices.end(), {v00, v01, v11, v00, v11, v10});
                }
        }
    return g;
}

// `forward` must have length 1. For length 20, strength 0.5 and beam 5, trail is 80, so the
// outline is 7.5 to each side at 14.5 ahead and 31.5 to each side at 90.5 behind.
std::array<glm::vec2, 4> wakeOutline(const SeaParams::Wake& w) {
    const float halfLength = w.length * 0.5f, trail = w.length * (1.0f + 6.0f * w.strength);
    const float bowWidth = w.beam * 0.6f + 4.0f + 0.5f, endWidth = bowWidth + trail * 0.3f;
    const glm::vec2 ahead = w.forward, side(ahead.y, -ahead.x);
    const glm::vec2 bow = w.position + ahead * (halfLength + 4.5f),
                    end = w.position - ahead * (halfLength + trail + 0.5f);
    return {bow + side * bowWidth, end + side * endWidth, end - side * endWidth, bow - side * bowWidth};
}

std::array<glm::vec2, 4> shoreOutline(const SeaParams::Shore& w) {
    const glm::vec2 ahead = w.forward, side(ahead.y, -ahead.x);
    const glm::vec2 half = w.size * 0.5f + glm::vec2(w.width + 0.5f);
    return {w.position + side * half.x + ahead * half.y, w.position - side * half.x + ahead * half.y,
            w.position - side * half.x - ahead * half.y, w.position + side * half.x - ahead * half.y};
}

// Separating-axis test of a convex outline, its corners in order round it, against a box of min x,
// min z, max x, max z. Touching counts as overlapping. Axes need no normalizing, since both
// projections scale alike.
bool overlaps(const std::array<glm::vec2, 4>& outline, const glm::vec4& box) {
    auto separates = [&](glm::vec2 axis) {
        float lo = 1e30f, hi = -1e30f;
        for (const glm::vec2& p : outline) {
            lo = std::min(lo, glm::dot(p, axis));
            hi = std::max(hi, glm::dot(p, axis));
        }
        const float c = glm::dot(glm::vec2(box.x + box.z, box.y + box.w) * 0.5f, axis);
        // Half the box's extent along the axis: box 0, 0, 4, 2 on axis (1, 1) gives c = 3 and r =
        // 3, so it covers 0..6.
        const float r = (std::abs(axis.x) * (box.z - box.x) + std::abs(axis.y) * (box.w - box.y)) * 0.5f;
        return hi < c - r || lo > c + r;
    };
    if (separates({1, 0}) || separates({0, 1})) return false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 edge = outline[(i + 1) % outline.size()] - outline[i];
        if (separates({-edge.y, edge.x})) return false;
    }
    return true;
}

glm::vec4 seaTileBox(int tile, glm::vec2 centre, float halfExtent) {
    const int tx = tile % kSeaTiles, tz = tile / kSeaTiles;
    return {centre.x + seaWarp(seaLine(tx * kSeaTileCells)) * halfExtent,
            centre.y + seaWarp(seaLine(tz * kSeaTileCells)) * halfExtent,
            centre.x + seaWarp(seaLine((tx + 1) * kSeaTileCells)) * halfExtent,
            centre.y + seaWarp(seaLine((tz + 1) * kSeaTileCells)) * halfExtent};
}

std::vector<int> visibleSeaTiles(const glm::mat4& viewProj, glm::vec2 centre, float halfExtent, float level,
                                 float amplitude) {
    const auto planes = frustumPlanes(viewProj);
    std::vector<int> tiles;
    for (int tile = 0; tile < kSeaTiles * kSeaTiles; ++tile) {
        const glm::vec4 box = seaTileBox(tile, centre, halfExtent);
        // The box reaches `amplitude` above and below the level, so a value smaller than the real
        // waves would drop tiles whose crests are in view.
        if (!boxOutside(planes, {box.x, level - amplitude, box.y}, {box.z, level + amplitude, box.w}))
            tiles.push_back(tile);
    }
    return tiles;
}

}  // namespace skipper::GlSeaGrid
