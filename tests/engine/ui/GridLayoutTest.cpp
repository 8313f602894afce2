// The grid layout: cells in rows, the grid centred in its element, hidden children left out.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "support/World.h"

using namespace skipper;

TEST(GridLayout, CellsFillRowsLeftToRightTopToBottomCentredAndSkipHiddenChildren) {
    test::World world;
    auto canvas = SceneObject::create("Canvas");
    canvas->addComponent<Canvas>();
    auto panel = SceneObject::create("Panel", canvas);
    panel->addComponent<RectTransform>()->sizeDelta = {600, 400};
    auto grid = panel->addComponent<GridLayout>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->columns = 3;
    std::vector<Handle<RectTransform>> cells;
    for (int i = 0; i < 6; ++i) {
        auto cell = SceneObject::create("Cell" + std::to_string(i), panel);
        auto r = cell->addComponent<RectTransform>();
        r->anchorMin = {0, 0};
        r->pivot = {0, 1};
        cells.push_back(r);
    }
    cells[1]->object()->setActive(false);
    world.step();

    // Five shown cells: three in the first row, two in the second, the grid centred.
    const struct {
        int cell;
        glm::vec2 position;
    } expected[] = {{0, {-110, 35}}, {2, {0, 35}}, {3, {110, 35}}, {4, {-110, -35}}, {5, {0, -35}}};
    for (auto e : expected) {
        SCOPED_TRACE("cell " + std::to_string(e.cell));
        EXPECT_EQ(cells[size_t(e.cell)]->anchoredPosition, e.position);
        EXPECT_EQ(cells[size_t(e.cell)]->sizeDelta, glm::vec2(100, 50));
        EXPECT_EQ(cells[size_t(e.cell)]->anchorMin, glm::vec2(0.5f, 0.5f));
        EXPECT_EQ(cells[size_t(e.cell)]->pivot, glm::vec2(0.5f, 0.5f));
    }
    EXPECT_EQ(cells[1]->anchoredPosition, glm::vec2(0, 0));  // hidden: left as it was

    // A cell shown by a bound switch takes its place before the next frame is drawn.
    auto toggle = cells[1]->object()->addComponent<ActiveSwitch>();
    toggle->SetActive(true);
    world.step();
    EXPECT_EQ(cells[1]->anchoredPosition, glm::vec2(0, 35));
    EXPECT_EQ(cells[5]->anchoredPosition, glm::vec2(110, -35));
}
