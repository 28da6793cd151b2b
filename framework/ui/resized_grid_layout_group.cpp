#include "framework/ui/resized_grid_layout_group.h"

#include "engine/ui/rect_transform.h"

namespace Corvane::UI {

void ResizedGridLayoutGroup::CalculateLayoutInputHorizontal() {
    ResizeCells();
    engine::GridLayoutGroup::CalculateLayoutInputHorizontal();
}

void ResizedGridLayoutGroup::ResizeCells() {
    engine::RectTransform* rect = rectTransform();
    if (!rect || constraintCount() <= 0) {
        return;
    }
    if (!authoredCell) {
        authoredCell = cellSize();
    }
    const engine::Vector2 authored = *authoredCell;
    const float n = static_cast<float>(constraintCount());
    if (constraint() == Constraint::FixedColumnCount) {
        const float width = (rect->rect().width - padding().horizontal() - spacing().x * (n - 1)) / n;
        const float height = authored.x == 0 ? 0 : width * authored.y / authored.x;
        SetCellSize({width, height});
    } else if (constraint() == Constraint::FixedRowCount) {
        const float height = (rect->rect().height - padding().vertical() - spacing().y * (n - 1)) / n;
        const float width = authored.y == 0 ? 0 : height * authored.x / authored.y;
        SetCellSize({width, height});
    }
}

}  // namespace Corvane::UI
