#include "game/screens/statistics_screen.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "game/screens/screen_parts.h"
#include "screens/statistics/statistics_element.h"
#include "screens/statistics/statistics_ui.h"

namespace {

using namespace screen_parts;
using engine::Vector2;

// The look of the statistics screen, in canvas units of the 1080x1920 reference.
constexpr Vector2 kPanelSize{920, 1440};
// Below the rank gauge at the top of the screen.
constexpr float kPanelY = -40;
constexpr float kHeaderY = 600;
constexpr Vector2 kRowsSize{840, 1220};
constexpr float kRowsY = -80;
constexpr float kRowHeight = 98;
constexpr float kRowSpacing = 12;
constexpr int kRowFont = 34;
constexpr engine::Color kPanel{0.93f, 0.96f, 1.0f, 0.97f};
constexpr engine::Color kRow{0.84f, 0.9f, 0.98f, 1.0f};
constexpr engine::Color kDim{0.05f, 0.1f, 0.2f, 0.55f};
constexpr engine::Color kValue{0.08f, 0.34f, 0.66f, 1.0f};

// A row: its label on the left, its value on the right.
engine::GameObject& StatisticsRow(engine::Transform* parent) {
    engine::Image& back = Picture("StatisticsElement", *parent, {kRowsSize.x, kRowHeight}, "rounded_rect", kRow);
    auto& size = back.gameObject().AddComponent<engine::LayoutElement>();
    size.SetPreferredHeight(kRowHeight);
    size.SetFlexibleWidth(1);
    auto& row = back.gameObject().AddComponent<StatisticsElement>();
    row.Key = &Label("Key", back.transform(), {680, kRowHeight}, kRowFont, {-60, 0}, engine::TextAnchor::MiddleLeft);
    row.Value =
        &Label("Value", back.transform(), {200, kRowHeight}, kRowFont, {300, 0}, engine::TextAnchor::MiddleRight,
               kValue);
    return back.gameObject();
}

}  // namespace

void BuildStatisticsScreen(engine::RectTransform& canvas) {
    auto& screen = engine::RectTransform::Create("StatisticsUI", &canvas);
    screen.Stretch();
    auto& ui = screen.gameObject().AddComponent<StatisticsUI>();

    // Tapping the dimmed screen around the panel goes back too.
    auto& dimRect = Rect("BackPanel", screen, {0, 0});
    dimRect.Stretch();
    engine::Image& dim = dimRect.gameObject().AddComponent<engine::Image>();  // no sprite: a plain quad
    dim.SetColor(kDim);
    ui.BackButtonPanel = &dim.gameObject().AddComponent<engine::Button>();

    // Authored in the middle: the screen keeps it to the right while hidden.
    engine::Image& base = Picture("Base", screen, kPanelSize, "panel", kPanel, {0, kPanelY});
    base.raycastTarget = true;  // taps on the panel stay on it
    ui.Base = &base.transform();
    ui.BackButton = &BackArrowButton("BackButton", base.transform(), {150, 150}, {-370, kHeaderY});
    Picture("Icon", base.transform(), {130, 130}, "chart", kValue, {0, kHeaderY}, engine::Image::Type::Simple);

    engine::RectTransform& rows = Rect("Elements", base.transform(), kRowsSize, {0, kRowsY});
    auto& column = rows.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column.SetSpacing(kRowSpacing);
    column.SetChildControlWidth(true);
    column.SetChildControlHeight(true);
    column.SetChildForceExpandHeight(false);
    ui.elementBase = &rows;
    ui.elementTemplate = StatisticsRow;
}
