#pragma once
// Rows of window panes on a wall, shared by the ferry's deckhouse and the harbour's buildings:
// panes a little proud of the wall, lighter toward the top as glass that shows the sky, with a gap
// between them where the darker band or frame behind shows. Their colors are near grey: the
// material gives the hue, so one pane mesh reads as glass by day and as lit rooms at night.
#include <glm/glm.hpp>

namespace skipper {
class MeshBuilder;
}

namespace WindowPanes {

// How far panes stand off the wall they are laid on.
inline constexpr float kStandOff = 0.012f;

// One row on a vertical face: `centre` is the middle of the row on the face, `outward` the face's
// normal, `along` the row's direction; the row covers `length` by `height`. Panes are about
// `paneWidth` wide (as many as fit whole), `frame` apart and inset. `seed` varies which panes are
// dimmer, so rows side by side differ.
void addRow(skipper::MeshBuilder& b, const glm::vec3& centre, const glm::vec3& outward, const glm::vec3& along,
            float length, float height, float paneWidth, float frame, unsigned seed);

// A grid of `panes.x` by `panes.y` panes covering `size` (across, up) on a face as addRow's; with
// `backing`, over a dark frame of its own for a wall that has no window band.
void addGrid(skipper::MeshBuilder& b, const glm::vec3& centre, const glm::vec3& outward, const glm::vec3& along,
             glm::vec2 size, glm::ivec2 panes, float frame, bool backing, unsigned seed);

}  // namespace WindowPanes
