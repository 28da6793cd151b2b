/*
 * Lays out the debug log board as a canvas, a tinted panel and a text, nested in that order under
 * the DebugUI object. It then hands the panel and the text to DebugUI, which fills and shows them
 * later. The board starts hidden and lets touches through.
 */
#include "game/debug_board_builder.h"

#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "match/debug/debug_ui.h"

namespace {

// Above every other canvas of the scene.
constexpr int kBoardSortingOrder = 1000;
const engine::Vector2 kReference{1080, 1920};
// The panel fills the upper part of the screen, inside this margin (reference pixels).
constexpr float kMargin = 24;
// The board takes the top 32% of the height: of 1920 reference pixels about 614, or 566 once both
// margins are off.
constexpr float kBoardBottom = 0.68f;  // share of the screen height below the board
constexpr float kTextPadding = 16;
constexpr int kFontSize = 26;
constexpr engine::Color kPanelColor{0.05f, 0.05f, 0.08f, 0.82f};
constexpr engine::Color kTextColor{1.0f, 0.55f, 0.5f, 1.0f};

}  // namespace

void BuildDebugBoard() {
    DebugUI& debug = DebugUI::Instance();
    // Without this flag the singleton is gone after the scene's first frame, and the board with
    // it, being its child.
    debug.keepForTheRun = engine::Platform::Values().isDevelopmentBuild;

    auto& canvasRect = engine::RectTransform::Create("DebugCanvas", &debug.transform());
    auto& canvas = canvasRect.gameObject().AddComponent<engine::Canvas>();
    canvas.sortingOrder = kBoardSortingOrder;
    auto& scaler = canvasRect.gameObject().AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = kReference;
    // Halfway between matching width and height, so neither alone sets the scale on screens of
    // another shape.
    scaler.matchWidthOrHeight = 0.5f;

    auto& board = engine::RectTransform::Create("DebugLogBoard", &canvasRect);
    board.SetAnchors({0, kBoardBottom}, {1, 1});
    board.SetOffsetMin({kMargin, kMargin});
    // Negative because this offset is measured from the upper right anchor, and the margin has to
    // go inwards.
    board.SetOffsetMax({-kMargin, -kMargin});
    auto& panel = board.gameObject().AddComponent<engine::Image>();
    panel.SetColor(kPanelColor);
    panel.raycastTarget = false;  // the game under it stays playable

    auto& textRect = engine::RectTransform::Create("DebugLogText", &board);
    textRect.Stretch();
    textRect.SetOffsetMin({kTextPadding, kTextPadding});
    textRect.SetOffsetMax({-kTextPadding, -kTextPadding});
    auto& text = textRect.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(kFontSize);
    text.SetColor(kTextColor);
    text.SetAlignment(engine::TextAnchor::UpperLeft);
    // The text lies over the panel and would catch touches by itself, so it needs the same
    // setting.
    text.raycastTarget = false;

    board.gameObject().SetActive(false);  // shown by the first entry
    debug.DebugLogBoard = &board.gameObject();
    debug.DebugLogText = &text;
}
