/*
 * Lays out window panes as flat quads with brightness in their vertex colours. addGrid splits its
 * area into rows and hands each to addRow, which places the panes and asks paneLight how bright
 * each one is. The result depends only on the arguments, so rebuilding gives the same windows.
 */
#include "game/presentation/WindowPanes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "game/presentation/Scatter.h"

using skipper::MeshBuilder;

namespace {
constexpr glm::vec4 kFrame{0.16f, 0.17f, 0.19f, 1.0f};

// Most panes full, some a little dimmer, one in eight an unlit room or a drawn blind.
float paneLight(unsigned seed, int pane) {
    // Neighbouring row seeds lie 977 apart here, so rows of ordinary length share no hash inputs.
    const float h = Scatter::unit(seed * 977u + unsigned(pane));
    if (h < 0.125f) return 0.38f;
    if (h < 0.375f) return 0.82f;
    return 1.0f;
}
}  // namespace

namespace WindowPanes {

void addRow(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& outward, const glm::vec3& along, float length,
            float height, float paneWidth, float frame, unsigned seed) {
    // Rounds to the nearest whole count, then stretches the step to fill the length exactly.
    const int count = std::max(1, int(std::lround(length / paneWidth)));
    const float step = length / float(count);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The lower limit keeps a pane from vanishing or turning inside out when the frame is wider
    // than its cell.
    const float halfW = std::max(0.01f, (step - frame) * 0.5f), halfH = std::max(0.01f, (height - frame) * 0.5f);
    const glm::vec3 face = centre + outward * kStandOff;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c = face + along * (-length * 0.5f + step * (float(i) + 0.5f));
        const float light = paneLight(seed, i);
        const glm::vec4 top(light, light, light, 1.0f), bottom(light * 0.78f, light * 0.78f, light * 0.8f, 1.0f);
        b.addQuadFacing(c - along * halfW - up * halfH, c - along * halfW + up * halfH, c + along * halfW + up * halfH,
                        c + along * halfW - up * halfH, outward, {bottom, top, top, bottom});
    }
}

void addGrid(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& outward, const glm::vec3& along, glm::vec2 size,
             glm::ivec2 panes, float frame, bool backing, unsigned seed) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (backing) {
        b.setColor(kFrame);
        // Halfway between wall and panes, so it shares a plane with neither.
        const glm::vec3 c = centre + outward * (kStandOff * 0.5f);
        const glm::vec3 w = along * (size.x * 0.5f), h = up * (size.y * 0.5f);
        b.addQuadFacing(c - w - h, c - w + h, c + w + h, c + w - h, outward);
    }
    const int rows = std::max(1, panes.y);
    const float rowHeight = size.y / float(rows);
    for (int r = 0; r < rows; ++r) {
        const glm::vec3 c = centre + up * (-size.y * 0.5f + rowHeight * (float(r) + 0.5f));
        // Shortening the row by one frame makes the side borders as wide as the gaps: with width 6
        // and frame 0.14, both are 0.14.
        addRow(b, c, outward, along, size.x - frame, rowHeight, (size.x - frame) / float(std::max(1, panes.x)), frame,
               seed * 31u + unsigned(r));
    }
}

}  // namespace WindowPanes
