#pragma once
// Lays out the active children of its element in a grid: cells of one size, filled left to right
// and top to bottom, `columns` to a row, the whole grid centred in the element. It drives the
// children's anchors, pivot, position and size when it is shown, and after every frame's behaviours
// (so children added or shown in a frame stand in place before it is drawn or touched).
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace skipper {

class GridLayout : public Behaviour {
public:
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    int columns = 1;

    void onEnable() override { arrange(); }
    void onLateFrame() override { arrange(); }
    void arrange();
};

}  // namespace skipper
