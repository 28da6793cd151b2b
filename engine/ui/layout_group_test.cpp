#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

using testing::UiWorld;

// Corners relative to the parent's rectangle: (left, bottom, right, top) in its space.
Vector4 Box(const RectTransform& r) {
    auto* parent = static_cast<const RectTransform*>(r.parent());
    const Matrix4 toParent = glm::inverse(parent->localToWorldMatrix()) * r.localToWorldMatrix();
    auto c = r.GetLocalCorners();
    Vector2 lo(toParent * Vector4(c[0], 1)), hi(toParent * Vector4(c[2], 1));
    return {lo.x, lo.y, hi.x, hi.y};
}

void ExpectBox(const RectTransform& r, Vector4 expected) {
    Vector4 b = Box(r);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b[i], expected[i], 1e-3) << r.gameObject().name() << " edge " << i;
    }
}

class LayoutGroupTest : public ::testing::Test {
  protected:
    UiWorld world;
    Canvas& canvas = world.MakeCanvas("Canvas");
    // A 300 x 200 panel, centred: its space runs from (-150, -100) to (150, 100).
    RectTransform& panel = UiWorld::Element("Panel", canvas.transform(), {300, 200});
    RectTransform& Child(const std::string& name, Vector2 size, float preferredHeight = -1) {
        RectTransform& c = UiWorld::Element(name, panel, size);
        if (preferredHeight >= 0) {
            auto& e = c.gameObject().AddComponent<LayoutElement>();
            e.SetPreferredHeight(preferredHeight);
            e.SetPreferredWidth(size.x);
        }
        return c;
    }
};

TEST_F(LayoutGroupTest, AColumnStacksItsChildrenFromTheTopWithPaddingAndSpacing) {
    auto& column = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    column.SetPadding({10, 20, 5, 0});
    column.SetSpacing(4);
    column.SetChildForceExpandHeight(false);
    RectTransform& a = Child("A", {50, 50}, 30);
    RectTransform& b = Child("B", {50, 50}, 40);
    RectTransform& hidden = Child("Hidden", {50, 50}, 99);
    hidden.gameObject().SetActive(false);
    RectTransform& c = Child("C", {50, 50}, 10);
    world.Frame();
    // Full width inside the padding (expanded); heights as preferred, from 5 below the top.
    ExpectBox(a, {-140, 65, 130, 95});
    ExpectBox(b, {-140, 21, 130, 61});
    ExpectBox(c, {-140, 7, 130, 17});
    // A child that comes back takes its place again.
    hidden.gameObject().SetActive(true);
    world.Frame();
    ExpectBox(c, {-140, -96, 130, -86});
}

TEST_F(LayoutGroupTest, ARowSharesTheSpareWidthByFlexibility) {
    auto& row = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
    row.SetChildForceExpandWidth(false);
    row.SetChildAlignment(TextAnchor::MiddleCenter);
    row.SetChildControlHeight(false);
    RectTransform& fixed = Child("Fixed", {100, 40}, 40);
    RectTransform& stretchy = Child("Stretchy", {20, 40}, 40);
    stretchy.gameObject().GetComponent<LayoutElement>()->SetFlexibleWidth(1);
    world.Frame();
    ExpectBox(fixed, {-150, -20, -50, 20});
    ExpectBox(stretchy, {-50, -20, 150, 20});
}

TEST_F(LayoutGroupTest, AGridFillsRowsOfEqualCells) {
    auto& grid = panel.gameObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({80, 50});
    grid.SetSpacing({10, 5});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    grid.SetChildAlignment(TextAnchor::UpperCenter);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&Child("Cell" + std::to_string(i), {1, 1}));
    }
    world.Frame();
    // Three cells and two gaps are 260 wide, centred in 300.
    ExpectBox(*cells[0], {-130, 50, -50, 100});
    ExpectBox(*cells[2], {50, 50, 130, 100});
    ExpectBox(*cells[3], {-130, -5, -50, 45});
    EXPECT_NEAR(grid.preferredHeight(), 105, 1e-3);
}

TEST_F(LayoutGroupTest, AFitterSizesATextToItsContent) {
    Text& label = UiWorld::Element("Label", canvas.transform(), {10, 10}).gameObject().AddComponent<Text>();
    label.SetFontSize(20);
    label.SetText("Hello");
    auto& fitter = label.gameObject().AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    world.Frame();
    const Vector2 shortSize = label.rectTransform()->rect().size();
    EXPECT_GT(shortSize.x, 30);
    EXPECT_GT(shortSize.y, 18);
    label.SetText("Hello, snowball world");
    world.Frame();
    EXPECT_GT(label.rectTransform()->rect().width, shortSize.x * 2);
    EXPECT_NEAR(label.rectTransform()->rect().height, shortSize.y, 1e-3);
}

TEST_F(LayoutGroupTest, NothingIsLaidOutAgainWhileNothingChanges) {
    panel.gameObject().AddComponent<VerticalLayoutGroup>();
    Child("A", {50, 50}, 30);
    world.Frame();
    const long runs = LayoutRebuilder::rebuildCount();
    world.Frames(10);
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), runs);
    panel.SetSizeDelta({300, 250});
    world.Frame();
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), runs + 1);
}

}  // namespace
}  // namespace engine
