#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_generator.h"

namespace engine {

class RectTransform;

// Margins inside a rectangle, in canvas units.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Places and sizes the active children of its object (those not ignoring layout), in sibling order.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
  public:
    ~LayoutGroup() override;
    void OnEnable() override;
    void OnDisable() override;

    const RectOffset& padding() const { return pad; }
    void SetPadding(const RectOffset& value);
    TextAnchor childAlignment() const { return alignment; }
    void SetChildAlignment(TextAnchor value);

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin[0]; }
    float preferredWidth() const override { return totalPreferred[0]; }
    float flexibleWidth() const override { return totalFlexible[0]; }
    float minHeight() const override { return totalMin[1]; }
    float preferredHeight() const override { return totalPreferred[1]; }
    float flexibleHeight() const override { return totalFlexible[1]; }

    // A number that changes when the children taking part change.
    uint64_t ChildrenSignature() const;
    RectTransform* rectTransform() const;

  protected:
    void Changed();
    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float TotalMin(int axis) const { return totalMin[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible[axis]; }
    // Places a child from the upper-left corner (y down) along one axis, keeping its size, or giving it one.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float scaleFactor = 1);
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size, float scaleFactor);

    std::vector<RectTransform*> rectChildren;

  private:
    RectOffset pad;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float totalMin[2] = {0, 0};
    float totalPreferred[2] = {0, 0};
    float totalFlexible[2] = {0, 0};
};

// Lines the children up in a row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return gap; }
    void SetSpacing(float value);
    bool childForceExpandWidth() const { return expand[0]; }
    bool childForceExpandHeight() const { return expand[1]; }
    void SetChildForceExpandWidth(bool value);
    void SetChildForceExpandHeight(bool value);
    bool childControlWidth() const { return control[0]; }
    bool childControlHeight() const { return control[1]; }
    void SetChildControlWidth(bool value);
    void SetChildControlHeight(bool value);
    bool childScaleWidth() const { return useScale[0]; }
    bool childScaleHeight() const { return useScale[1]; }
    void SetChildScaleWidth(bool value);
    void SetChildScaleHeight(bool value);
    bool reverseArrangement() const { return reverse; }
    void SetReverseArrangement(bool value);

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    void GetChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    float gap = 0;
    bool expand[2] = {true, true};
    bool control[2] = {true, true};
    bool useScale[2] = {false, false};
    bool reverse = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Lays the children out in a grid of equal cells.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const Vector2& cellSize() const { return cell; }
    void SetCellSize(const Vector2& value);
    const Vector2& spacing() const { return gap; }
    void SetSpacing(const Vector2& value);
    Corner startCorner() const { return corner; }
    void SetStartCorner(Corner value);
    Axis startAxis() const { return axis; }
    void SetStartAxis(Axis value);
    Constraint constraint() const { return rule; }
    void SetConstraint(Constraint value);
    int constraintCount() const { return count; }
    void SetConstraintCount(int value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    void SetCellsAlongAxis(int along);
    Vector2 cell{100, 100};
    Vector2 gap{0, 0};
    Corner corner = Corner::UpperLeft;
    Axis axis = Axis::Horizontal;
    Constraint rule = Constraint::Flexible;
    int count = 2;
};

}  // namespace engine
