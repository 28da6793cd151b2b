#include "engine/ui/layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/component_registry.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

LayoutGroup::~LayoutGroup() {
    ComponentRegistry<LayoutGroup>::Remove(this);
}

void LayoutGroup::OnEnable() {
    ComponentRegistry<LayoutGroup>::Add(this);
    Changed();
}

void LayoutGroup::OnDisable() {
    ComponentRegistry<LayoutGroup>::Remove(this);
    Changed();
}

void LayoutGroup::Changed() {
    LayoutRebuilder::MarkDirty();
}

void LayoutGroup::SetPadding(const RectOffset& value) {
    pad = value;
    Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    alignment = value;
    Changed();
}

RectTransform* LayoutGroup::rectTransform() const {
    return AsRect(&transform());
}

void LayoutGroup::CollectChildren() {
    rectChildren.clear();
    for (Transform* child : transform().Children()) {
        auto* r = AsRect(child);
        if (r && LayoutUtility::TakesPart(*r)) {
            rectChildren.push_back(r);
        }
    }
}

uint64_t LayoutGroup::ChildrenSignature() const {
    uint64_t h = 1469598103934665603ull;
    for (Transform* child : transform().Children()) {
        auto* r = AsRect(child);
        uint64_t v =
            reinterpret_cast<uintptr_t>(child) ^ (r && LayoutUtility::TakesPart(*r) ? 0x9e3779b97f4a7c15ull : 0);
        h = (h ^ v) * 1099511628211ull;
    }
    return h;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(alignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? pad.horizontal() : pad.vertical());
    const RectTransform* r = rectTransform();
    const float available = r ? r->rect().size()[axis] : 0;
    const float surplus = available - required;
    return (axis == 0 ? pad.left : pad.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float scaleFactor) {
    Vector2 anchor = child.anchorMin();
    Vector2 anchorMax = child.anchorMax();
    anchor[axis] = axis == 0 ? 0.0f : 1.0f;
    anchorMax[axis] = anchor[axis];
    child.SetAnchors(anchor, anchorMax);
    Vector2 p = child.anchoredPosition();
    p[axis] = axis == 0 ? position + child.sizeDelta()[axis] * child.pivot()[axis] * scaleFactor
                        : -position - child.sizeDelta()[axis] * (1.0f - child.pivot()[axis]) * scaleFactor;
    child.SetAnchoredPosition(p);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size, float scaleFactor) {
    Vector2 anchor = child.anchorMin();
    Vector2 anchorMax = child.anchorMax();
    anchor[axis] = axis == 0 ? 0.0f : 1.0f;
    anchorMax[axis] = anchor[axis];
    child.SetAnchors(anchor, anchorMax);
    Vector2 d = child.sizeDelta();
    d[axis] = size;
    child.SetSizeDelta(d);
    Vector2 p = child.anchoredPosition();
    p[axis] = axis == 0 ? position + size * child.pivot()[axis] * scaleFactor
                        : -position - size * (1.0f - child.pivot()[axis]) * scaleFactor;
    child.SetAnchoredPosition(p);
}

// Rows and columns.

void HorizontalOrVerticalLayoutGroup::SetSpacing(float value) {
    gap = value;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
    expand[0] = value;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
    expand[1] = value;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
    control[0] = value;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
    control[1] = value;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleWidth(bool value) {
    useScale[0] = value;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleHeight(bool value) {
    useScale[1] = value;
    Changed();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool value) {
    reverse = value;
    Changed();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    if (!control[axis]) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand[axis]) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding().horizontal() : padding().vertical();
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (useScale[axis]) {
            const float s = child->localScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + gap;
            totalPreferred += preferred + gap;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren.empty()) {
        totalMin -= gap;
        totalPreferred -= gap;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* self = rectTransform();
    if (!self) {
        return;
    }
    const float size = self->rect().size()[axis];
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const size_t n = rectChildren.size();
    auto childAt = [&](size_t i) { return rectChildren[reverse ? n - 1 - i : i]; };
    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding().horizontal() : padding().vertical());
        for (size_t i = 0; i < n; ++i) {
            RectTransform& child = *childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            const float scale = useScale[axis] ? child.localScale()[axis] : 1.0f;
            const float required = std::clamp(innerSize, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required * scale);
            if (control[axis]) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                const float offsetInCell = (required - child.sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding().left : padding().top;
    float itemFlexibleMultiplier = 0;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        if (TotalFlexible(axis) == 0) {
            pos = GetStartOffset(axis,
                                 TotalPreferred(axis) - (axis == 0 ? padding().horizontal() : padding().vertical()));
        } else if (TotalFlexible(axis) > 0) {
            itemFlexibleMultiplier = surplus / TotalFlexible(axis);
        }
    }
    float minMaxLerp = 0;
    if (TotalMin(axis) != TotalPreferred(axis)) {
        minMaxLerp = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    }
    for (size_t i = 0; i < n; ++i) {
        RectTransform& child = *childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        const float scale = useScale[axis] ? child.localScale()[axis] : 1.0f;
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * itemFlexibleMultiplier;
        if (control[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child.sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        pos += childSize * scale + gap;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// The grid.

void GridLayoutGroup::SetCellSize(const Vector2& value) {
    if (value == cell) {
        return;
    }
    cell = value;
    Changed();
}
void GridLayoutGroup::SetSpacing(const Vector2& value) {
    gap = value;
    Changed();
}
void GridLayoutGroup::SetStartCorner(Corner value) {
    corner = value;
    Changed();
}
void GridLayoutGroup::SetStartAxis(Axis value) {
    axis = value;
    Changed();
}
void GridLayoutGroup::SetConstraint(Constraint value) {
    rule = value;
    Changed();
}
void GridLayoutGroup::SetConstraintCount(int value) {
    count = std::max(value, 1);
    Changed();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren.size());
    int minColumns = 0, preferredColumns = 0;
    if (rule == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (rule == Constraint::FixedRowCount) {
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(count) - 0.001f));
    } else {
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    SetLayoutInputForAxis(padding().horizontal() + (cell.x + gap.x) * static_cast<float>(minColumns) - gap.x,
                          padding().horizontal() + (cell.x + gap.x) * static_cast<float>(preferredColumns) - gap.x, -1,
                          0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren.size());
    int minRows = 0;
    if (rule == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(count) - 0.001f));
    } else if (rule == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        const RectTransform* self = rectTransform();
        const float width = self ? self->rect().width : 0;
        const int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - padding().horizontal() + gap.x + 0.001f) / (cell.x + gap.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(cellCountX)));
    }
    const float minSpace = padding().vertical() + (cell.y + gap.y) * static_cast<float>(minRows) - gap.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int along) {
    const int n = static_cast<int>(rectChildren.size());
    if (along == 0) {
        // The width pass only sizes the cells; they are placed in the height pass, once both sizes are known.
        for (RectTransform* child : rectChildren) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cell);
        }
        return;
    }
    const RectTransform* self = rectTransform();
    if (!self || n == 0) {
        return;
    }
    const float width = self->rect().width;
    const float height = self->rect().height;
    int cellCountX = 1, cellCountY = 1;
    if (rule == Constraint::FixedColumnCount) {
        cellCountX = count;
        if (n > cellCountX)
            cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (rule == Constraint::FixedRowCount) {
        cellCountY = count;
        if (n > cellCountY)
            cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        cellCountX = cell.x + gap.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + gap.x + 0.001f) /
                                                                   (cell.x + gap.x))));
        cellCountY = cell.y + gap.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((height - padding().vertical() + gap.y + 0.001f) /
                                                                   (cell.y + gap.y))));
    }
    const int cornerX = static_cast<int>(corner) % 2;
    const int cornerY = static_cast<int>(corner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (axis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1,
                             static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1,
                             static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis))));
    }
    const Vector2 required(static_cast<float>(actualX) * cell.x + static_cast<float>(actualX - 1) * gap.x,
                           static_cast<float>(actualY) * cell.y + static_cast<float>(actualY - 1) * gap.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (axis == Axis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        SetChildAlongAxis(*rectChildren[static_cast<size_t>(i)], 0, start.x + (cell.x + gap.x) * static_cast<float>(x),
                          cell.x, 1);
        SetChildAlongAxis(*rectChildren[static_cast<size_t>(i)], 1, start.y + (cell.y + gap.y) * static_cast<float>(y),
                          cell.y, 1);
    }
}

}  // namespace engine
