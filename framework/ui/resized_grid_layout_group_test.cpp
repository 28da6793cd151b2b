#include "framework/ui/resized_grid_layout_group.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_test_support.h"

namespace {

using Corvane::UI::ResizedGridLayoutGroup;
using engine::GridLayoutGroup;
using engine::Vector2;
using engine::testing::UiWorld;

TEST(ResizedGridLayoutGroupTest, CellsStretchToTheFixedCountAndKeepTheAuthoredAspect) {
    UiWorld world;
    auto& area = UiWorld::Element("Grid", world.MakeCanvas("Canvas").transform(), {500, 400});
    auto& grid = area.gameObject().AddComponent<ResizedGridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetPadding({10, 10, 20, 20});
    grid.SetSpacing({20, 10});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    auto& cell = UiWorld::Element("Cell", area, {10, 10});
    world.Frames(2);
    const float width = (500.0f - 20 - 40) / 3;
    EXPECT_NEAR(grid.cellSize().x, width, 1e-3);
    EXPECT_NEAR(grid.cellSize().y, width / 2, 1e-3);
    EXPECT_NEAR(cell.rect().width, width, 1e-3);

    grid.SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    grid.SetConstraintCount(2);
    world.Frames(2);
    const float height = (400.0f - 40 - 10) / 2;
    EXPECT_NEAR(grid.cellSize().y, height, 1e-3);
    EXPECT_NEAR(grid.cellSize().x, height * 2, 1e-3);

    grid.SetConstraint(GridLayoutGroup::Constraint::Flexible);
    const Vector2 kept = grid.cellSize();
    area.SetSizeDelta({800, 400});
    world.Frames(2);
    EXPECT_EQ(grid.cellSize(), kept);
}

}  // namespace
