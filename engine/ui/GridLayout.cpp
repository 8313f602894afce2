/*
 * Places child cells by overwriting their anchors, pivot, size and position, so values set on them
 * by hand last only until the next arrange.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace skipper {

void GridLayout::arrange() {
    std::vector<RectTransform*> cells;
    for (SceneObject* child : owner().children())
        if (child->activeSelf() && !child->destroyPending())
            if (auto* r = child->findComponent<RectTransform>()) cells.push_back(r);
    if (cells.empty()) return;

    // Zero or negative columns act as one, which also keeps the divisions below valid.
    const int perRow = std::max(columns, 1);
    // Rounds up: 5 cells at 3 to a row make (5 + 2) / 3 = 2 rows.
    const int rows = (int(cells.size()) + perRow - 1) / perRow;
    const int usedColumns = std::min(perRow, int(cells.size()));
    const glm::vec2 step = cellSize + spacing;
    // The centre of the top-left cell, from the element's centre (y up).
    const glm::vec2 first{-(float(usedColumns) - 1) * step.x / 2, (float(rows) - 1) * step.y / 2};
    for (size_t i = 0; i < cells.size(); ++i) {
        RectTransform& r = *cells[i];
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
        r.sizeDelta = cellSize;
        // With 5 cells, 3 columns and a step of 100, first is (-100, 50) and cell 4 lands in
        // column 1, row 1, at (0, -50).
        r.anchoredPosition = first + glm::vec2(float(int(i) % perRow) * step.x, -float(int(i) / perRow) * step.y);
    }
}

}  // namespace skipper

SKIPPER_TYPE(skipper::GridLayout, "GridLayout") {
    using skipper::GridLayout;
    type.base<skipper::Behaviour>();
    type.field("cellSize", &GridLayout::cellSize);
    type.field("spacing", &GridLayout::spacing);
    type.field("columns", &GridLayout::columns);
}
