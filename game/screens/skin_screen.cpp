#include "game/screens/skin_screen.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "game/screens/screen_parts.h"
#include "screens/skins/achievement_gauge.h"
#include "screens/skins/skin_buttons.h"
#include "screens/skins/skin_tiles.h"
#include "screens/skins/skin_ui.h"
#include "screens/widgets/tab_dot.h"

namespace {

using namespace screen_parts;
using engine::Color;
using engine::Vector2;

// The look of the skin screen, in canvas units of the 1080x1920 reference.
constexpr Color kWhite = Color::White();
constexpr Color kDim{0.05f, 0.1f, 0.2f, 1.0f};  // its opacity is the screen's own
constexpr Color kPanel{0.93f, 0.96f, 1.0f, 0.97f};
constexpr Color kStage{0.78f, 0.86f, 0.97f, 1.0f};
constexpr Color kLockedBase{0.3f, 0.34f, 0.42f, 1.0f};
constexpr Color kLockedCap{0.55f, 0.6f, 0.68f, 1.0f};
constexpr Color kTileBase{0.34f, 0.44f, 0.62f, 1.0f};
constexpr Color kTileCap{0.93f, 0.96f, 1.0f, 1.0f};
constexpr Color kChosenBase{0.85f, 0.55f, 0.1f, 1.0f};
constexpr Color kChosenCap{1.0f, 0.85f, 0.35f, 1.0f};
constexpr Color kUse{0.2f, 0.68f, 0.3f, 1.0f};
constexpr Color kUseCap{0.33f, 0.85f, 0.42f, 1.0f};
constexpr Color kBadge{0.95f, 0.25f, 0.25f, 1.0f};
constexpr Color kWorn{0.2f, 0.68f, 0.3f, 1.0f};
constexpr Color kGaugeBack{0.2f, 0.26f, 0.38f, 1.0f};
constexpr Color kGaugeFill{0.98f, 0.75f, 0.2f, 1.0f};
constexpr Color kSwatchMark{0.98f, 0.75f, 0.2f, 1.0f};

constexpr Vector2 kPanelSize{1040, 1560};
constexpr float kPanelY = -120;
constexpr Vector2 kBackAt{-420, 560};
constexpr Vector2 kBackSize{150, 150};
// The preview stands on a stage in the upper half; its models are drawn this many canvas units per metre.
constexpr Vector2 kStageSize{560, 420};
constexpr Vector2 kStageAt{80, 400};
constexpr float kViewerScale = 170;
constexpr Vector2 kViewerAt{80, 250};
constexpr Vector2 kNewMarkAt{300, 560};
// The colour row and, below it, the use button or (for a locked skin) the unlock hint.
constexpr Vector2 kColorRowAt{0, 130};
constexpr Vector2 kOldColorRowAt{0, 330};
constexpr Vector2 kSwatchSize{100, 100};
constexpr float kSwatchSpacing = 118;
constexpr Vector2 kUseSize{420, 130};
constexpr Vector2 kUseAt{0, 0};
constexpr int kUseFont = 54;
constexpr Vector2 kHintSize{900, 150};
constexpr Vector2 kHintAt{0, 10};
constexpr int kHintFont = 36;
constexpr Vector2 kGaugeSize{620, 40};
// The scroll view of the lower half: one page of tiles (or one carousel page) at a time.
constexpr Vector2 kViewSize{1000, 800};
constexpr Vector2 kViewAt{0, -500};
// The page dots under the scroll view; the screen makes none yet, so the row is empty until a pager fills it.
constexpr Vector2 kDotRowSize{600, 40};
constexpr Vector2 kDotRowAt{0, -870};
constexpr Vector2 kDotSize{28, 28};
constexpr float kDotSpacing = 24;
constexpr Vector2 kTileSize{300, 250};
constexpr Vector2 kTileCell{320, 255};
constexpr float kFirstRowDrop = 25;  // room for the raised caps of the first row
constexpr int kTileColumns = 3;
constexpr int kTileNameFont = 28;
constexpr float kTileCapDepth = 24;
constexpr Vector2 kPageNumberAt{0, -920};
constexpr int kPageNumberFont = 30;
// The grid's coin buttons, under the back button beside the preview, clear of the hint and its progress.
constexpr Vector2 kCoinRowSize{220, 130};
constexpr Vector2 kCoinRowAt{-395, 390};
constexpr float kCoinRowSpacing = 12;
constexpr Vector2 kCoinButtonSize{200, 110};
constexpr int kCoinFont = 44;
constexpr Color kAdBase{0.18f, 0.5f, 0.8f, 1.0f};
constexpr Color kAdCap{0.35f, 0.78f, 1.0f, 1.0f};
constexpr Color kCoinGold{1.0f, 0.82f, 0.25f, 1.0f};
// The carousel: the select button under its page, the hint above it.
constexpr Vector2 kSelectAt{0, -830};
constexpr Vector2 kOldHintAt{0, 250};

// A push button with a cap over its base.
EffectButton& CapButton(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 at, Color base,
                        Color cap) {
    engine::Image& back = Picture(name, parent, size, "rounded_rect", base, at);
    back.raycastTarget = true;
    engine::Image& face = Picture(name + "Cap", back.transform(), size, "rounded_rect", cap);
    auto& button = back.gameObject().AddComponent<EffectButton>();
    button.Base = &back;
    button.Cap = &face;
    face.transform().SetLocalPosition({0, button.Depth, 0});
    return button;
}

engine::Text& FittedLabel(const std::string& name, engine::Transform& parent, Vector2 size, int font, Vector2 at,
                          Color color = kInk) {
    engine::Text& text = Label(name, parent, size, font, at, engine::TextAnchor::MiddleCenter, color);
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(font / 2);
    text.SetResizeTextMaxSize(font);
    return text;
}

// The unlock hint: the achievement's text, its progress bar and its progress.
AchievementGauge& Hint(const std::string& name, engine::Transform& parent, Vector2 at) {
    engine::RectTransform& root = Rect(name, parent, kHintSize, at);
    auto& gauge = root.gameObject().AddComponent<AchievementGauge>();
    gauge.descriptionText = &FittedLabel("Description", root, {kHintSize.x, 70}, kHintFont, {0, 40});
    engine::Image& back = Picture("GaugeBase", root, kGaugeSize, "pill", kGaugeBack, {-60, -30});
    engine::Image& fill = Picture("Gauge", back.transform(), kGaugeSize, "pill", kGaugeFill, {0, 0},
                                  engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    gauge.gaugeBase = &back.gameObject();
    gauge.gauge = &fill;
    gauge.ratioText = &Label("Ratio", root, {220, 60}, kHintFont, {kGaugeSize.x / 2 + 60, -30},
                             engine::TextAnchor::MiddleLeft);
    return gauge;
}

// One tile: its new mark first; under "Buttons" the locked, unlocked and selected buttons (the skin's models
// stand on their caps); its name; the worn marks.
engine::GameObject& Tile(engine::Transform* parent, engine::RectTransform* viewport) {
    engine::RectTransform& root = Rect("NewSelectSkin", *parent, kTileSize);
    root.SetAnchors({0, 1}, {0, 1});
    auto& tile = root.gameObject().AddComponent<NewSelectSkin>();
    // Beside the name, where no raised cap covers it.
    engine::Image& mark = Picture("NewMark", root, {44, 44}, "circle", kBadge,
                                  {kTileSize.x / 2 - 26, -kTileSize.y / 2 + 28}, engine::Image::Type::Simple);
    Label("Mark", mark.transform(), {44, 44}, 30, {0, 0}, engine::TextAnchor::MiddleCenter, kWhite).SetText("!");
    engine::RectTransform& buttons = Rect("Buttons", root, kTileSize);
    const Vector2 buttonSize{kTileSize.x - 20, kTileSize.y - 100};
    const Vector2 buttonAt{0, 10};
    tile.lockedButton = &CapButton("LockedButton", buttons, buttonSize, buttonAt, kLockedBase, kLockedCap);
    Picture("Lock", tile.lockedButton->Cap->transform(), {50, 50}, "lock", kInk, {-buttonSize.x / 2 + 35, 55},
            engine::Image::Type::Simple);
    tile.unLockedButton = &CapButton("UnLockedButton", buttons, buttonSize, buttonAt, kTileBase, kTileCap);
    tile.selectedButton = &CapButton("SelectedButton", buttons, buttonSize, buttonAt, kChosenBase, kChosenCap);
    // Low caps, so a raised one stays clear of the name of the tile above it.
    for (EffectButton* button : {tile.lockedButton.Get(), tile.unLockedButton.Get(), tile.selectedButton.Get()}) {
        button->Depth = kTileCapDepth;
        button->PushDepth = kTileCapDepth / 4;
        button->Cap->transform().SetLocalPosition({0, button->Depth, 0});
    }
    for (EffectButton* button : {tile.unLockedButton.Get(), tile.selectedButton.Get()}) {
        button->onClick.AddListener([ref = engine::Ref<NewSelectSkin>(&tile)] {
            if (ref) ref->OnClickButton();
        });
    }
    auto wornMark = [](EffectButton& button, Vector2 size) {
        engine::Image& worn = Picture("Worn", button.Cap->transform(), {50, 50}, "check", kWorn,
                                      {-size.x / 2 + 35, size.y / 2 - 30}, engine::Image::Type::Simple);
        worn.gameObject().SetActive(false);
        return &worn.gameObject();
    };
    tile.selectedImageUnlock = wornMark(*tile.unLockedButton, buttonSize);
    tile.selectedImageSelect = wornMark(*tile.selectedButton, buttonSize);
    tile.SkinName = &FittedLabel("SkinName", root, {kTileSize.x - 80, 50}, kTileNameFont, {0, -kTileSize.y / 2 + 28});
    tile.newImage = &mark.gameObject();
    mark.gameObject().SetActive(false);
    tile.viewport = viewport;
    root.gameObject().SetActive(false);
    return root.gameObject();
}

// One swatch of the colour row: its colour on the cap's second child, a ring while it is the chosen one.
engine::GameObject& Swatch(engine::Transform* parent, int index, bool withMarks) {
    const float x = (static_cast<float>(index) - 3.5f) * kSwatchSpacing;
    EffectButton& button = CapButton("ColorButton", *parent, kSwatchSize, {x, 0}, kTileBase, kTileCap);
    button.Depth = 16;
    button.PushDepth = 4;
    button.Cap->transform().SetLocalPosition({0, button.Depth, 0});
    engine::Image& ring = Picture("Selected", button.Cap->transform(), kSwatchSize + Vector2(16, 16), "ring",
                                  kSwatchMark, {0, 0}, engine::Image::Type::Simple);
    ring.gameObject().SetActive(false);
    if (withMarks) {
        // The grid's swatches carry their colour on a disc (the cap's second child); the carousel's on the cap.
        Picture("Swatch", button.Cap->transform(), kSwatchSize - Vector2(22, 22), "circle", kWhite, {0, 0},
                engine::Image::Type::Simple);
        auto& swatch = button.gameObject().AddComponent<ColorSelectButton>();
        swatch.imageSelected = &ring.gameObject();
    }
    button.gameObject().SetActive(false);
    return button.gameObject();
}

// The grid's coin buttons in a row beside the preview: coins for an advertisement, and the random unlock (never
// priced, so never shown).
void BuildCoinButtons(SkinUI& ui, engine::RectTransform& wrap) {
    engine::RectTransform& row = Rect("CoinButtons", wrap, kCoinRowSize, kCoinRowAt);
    LineOfFixedChildren<engine::HorizontalLayoutGroup>(row, kCoinRowSpacing, engine::TextAnchor::MiddleCenter);

    EffectButton& coins = CapButton("RewardCoinButton", row, kCoinButtonSize, {0, 0}, kAdBase, kAdCap);
    Picture("VideoIcon", coins.Cap->transform(), {56, 56}, "video", kWhite, {-70, 22}, engine::Image::Type::Simple);
    Picture("CoinIcon", coins.Cap->transform(), {48, 48}, "coin", kCoinGold, {-70, -26}, engine::Image::Type::Simple);
    auto& coinButton = coins.gameObject().AddComponent<RewardCoinButton>();
    coinButton.text = &FittedLabel("Coin", coins.Cap->transform(), {130, 80}, kCoinFont, {30, 0}, kWhite);
    ui.rewardCoinButton = &coinButton;

    EffectButton& random = CapButton("RandamSkinButton", row, kCoinButtonSize, {0, 0}, kLockedBase, kLockedCap);
    Picture("CoinIcon", random.Cap->transform(), {48, 48}, "coin", kCoinGold, {-70, 0}, engine::Image::Type::Simple);
    auto& randomButton = random.gameObject().AddComponent<RandamSkinButton>();
    randomButton.text = &FittedLabel("Coin", random.Cap->transform(), {130, 80}, kCoinFont, {30, 0}, kWhite);
    randomButton.bangMark = &Picture("BangMark", random.Cap->transform(), {40, 40}, "exclamation", kBadge,
                                     {kCoinButtonSize.x / 2 - 10, kCoinButtonSize.y / 2 - 10}, engine::Image::Type::Simple)
                                 .gameObject();
    randomButton.kagayakiImage =
        &Picture("Shine", random.Cap->transform(), kCoinButtonSize, "glow", kCoinGold, {0, 0}, engine::Image::Type::Simple)
             .gameObject();
    randomButton.activeButtonColorBase = kChosenBase;
    randomButton.activeButtonColorCap = kChosenCap;
    randomButton.disableButtonColorBase = kLockedBase;
    randomButton.disableButtonColorCap = kLockedCap;
    randomButton.layoutElement = &random.gameObject().AddComponent<engine::LayoutElement>();
    randomButton.rectTransform = dynamic_cast<engine::RectTransform*>(&random.transform());
    randomButton.canvasGroup = &random.gameObject().AddComponent<engine::CanvasGroup>();
    randomButton.coinButton = &coinButton;
    ui.RandamSkinButton = &randomButton;
    random.gameObject().SetActive(false);

    // Swallows every tap while a random unlock plays.
    engine::RectTransform& guard = Rect("TapGuardWindow", wrap, {0, 0});
    guard.Stretch();
    engine::Image& guardImage = guard.gameObject().AddComponent<engine::Image>();
    guardImage.SetColor({0, 0, 0, 0});
    guardImage.raycastTarget = true;
    ui.TapGuardWindow = &guard.gameObject();
    guard.gameObject().SetActive(false);
}

// The page-indicator dots under the scroll view, each made from the row's template.
void BuildPageDots(engine::RectTransform& wrap) {
    engine::RectTransform& row = Rect("TabDot", wrap, kDotRowSize, kDotRowAt);
    LineOfFixedChildren<engine::HorizontalLayoutGroup>(row, kDotSpacing, engine::TextAnchor::MiddleCenter);
    auto& dots = row.gameObject().AddComponent<TabDot>();
    dots.DotTemplate = [](engine::Transform* parent) -> engine::GameObject& {
        engine::Image& image = Picture("Dot", *parent, kDotSize, "circle", DotImage::kUnselectedColor, {0, 0},
                                       engine::Image::Type::Simple);
        image.gameObject().AddComponent<DotImage>().image = &image;
        return image.gameObject();
    };
}

}  // namespace

void BuildSkinScreen(engine::RectTransform& canvas) {
    auto& root = engine::RectTransform::Create("SkinUI", &canvas);
    root.Stretch();
    auto& ui = root.gameObject().AddComponent<SkinUI>();
    // The screen's own object, under the one the singleton lives on, so the singleton is found while it is hidden.
    auto& screen = Rect("Screen", root, {0, 0});
    screen.Stretch();
    ui.screen = &screen.gameObject();

    auto& dimRect = Rect("BackPanel", screen, {0, 0});
    dimRect.Stretch();
    engine::Image& dim = dimRect.gameObject().AddComponent<engine::Image>();
    dim.SetColor(kDim);
    dim.raycastTarget = true;  // the title under the screen takes no taps
    ui.backPanelImage = &dim;

    auto& wrap = Rect("Wrap", screen, {0, 0});
    wrap.Stretch();
    ui.wrap = &wrap;
    engine::Image& panel = Picture("Panel", wrap, kPanelSize, "panel", kPanel, {0, kPanelY});
    panel.raycastTarget = true;

    // The carousel's cancel and the grid's back button stand in the same place; each layout shows its own.
    ui.CancelButton = &BackArrowButton("CancelButton", wrap, kBackSize, kBackAt);
    EffectButton& back = BackArrowButton("BackButton", wrap, kBackSize, kBackAt);
    back.gameObject().SetActive(false);
    ui.BackButton = &back;

    ui.previewStage = &Picture("Stage", wrap, kStageSize, "rounded_rect", kStage, kStageAt).gameObject();
    engine::RectTransform& viewer = Rect("SkinViewer", wrap, {0, 0}, kViewerAt);
    viewer.SetLocalScale(engine::Vector3(kViewerScale));
    ui.SkinViewer = &viewer;
    engine::Image& newIcon = Picture("NewIcon", wrap, {80, 80}, "circle", kBadge, kNewMarkAt,
                                     engine::Image::Type::Simple);
    Label("Mark", newIcon.transform(), {80, 80}, 52, {0, 0}, engine::TextAnchor::MiddleCenter, kWhite).SetText("!");
    ui.newIcon = &newIcon.gameObject();

    // The scroll view both layouts page through.
    engine::RectTransform& view = Rect("ScrollView", wrap, kViewSize, kViewAt);
    view.gameObject().AddComponent<engine::Image>().SetColor({1, 1, 1, 0});  // catches the drags between tiles
    view.gameObject().AddComponent<engine::RectMask2D>();
    auto& snap = view.gameObject().AddComponent<ScrollSnap>();
    snap.viewport = &view;
    snap.vertical = false;
    auto content = [&view](const std::string& name) -> engine::RectTransform& {
        engine::RectTransform& rect = Rect(name, view, {kViewSize.x, kViewSize.y});
        rect.SetAnchors({0, 0.5f}, {0, 0.5f});
        rect.SetPivot({0, 0.5f});
        return rect;
    };
    BuildPageDots(wrap);
    engine::RectTransform& carousel = content("SkinSelectorBase");
    engine::RectTransform& grid = content("SkinSelectorBaseNew");
    snap.content = &carousel;
    ui.scrollSnap = &snap;
    ui.SkinSelectorBase = &carousel;
    ui.SkinSelectorBaseNew = &grid;
    ui.NewSkinListBase = &grid.gameObject();
    ui.oldPageWidth = kViewSize.x;
    ui.pageWidth = kViewSize.x;
    ui.tileColumns = kTileColumns;
    ui.tileCell = kTileCell;
    ui.firstTileAt = {(kViewSize.x - kTileCell.x * kTileColumns) / 2 + kTileCell.x / 2, -kTileCell.y / 2 - kFirstRowDrop};
    ui.SkinSelectButtonTemplate = [](engine::Transform* parent) -> engine::GameObject& {
        engine::RectTransform& page = Rect("SkinPage", *parent, kViewSize);
        page.SetAnchors({0, 0.5f}, {0, 0.5f});
        engine::Image& mark = Picture("NewMark", page, {70, 70}, "circle", kBadge, {kViewSize.x / 2 - 200, 300},
                                      engine::Image::Type::Simple);
        Label("Mark", mark.transform(), {70, 70}, 46, {0, 0}, engine::TextAnchor::MiddleCenter, kWhite).SetText("!");
        mark.gameObject().SetActive(false);
        page.gameObject().SetActive(false);
        return page.gameObject();
    };
    ui.NewSelectSkinTemplate = [&view](engine::Transform* parent) -> engine::GameObject& {
        return Tile(parent, &view);
    };

    // The colour rows of the two layouts.
    engine::RectTransform& oldColors =
        Rect("ColorSelectorBase", wrap, {kSwatchSpacing * 8, kSwatchSize.y}, kOldColorRowAt);
    engine::RectTransform& newColors =
        Rect("ColorSelectorBaseNew", wrap, {kSwatchSpacing * 8, kSwatchSize.y}, kColorRowAt);
    ui.ColorSelectorBase = &oldColors;
    ui.ColorSelectorBaseNew = &newColors;
    ui.ColorSelectButtonTemplate = [index = 0](engine::Transform* parent) mutable -> engine::GameObject& {
        return Swatch(parent, index++, false);
    };
    ui.ColorSelectButtonTemplateNew = [index = 0](engine::Transform* parent) mutable -> engine::GameObject& {
        return Swatch(parent, index++, true);
    };

    // The use button of the grid, and the carousel's select button.
    EffectButton& use = CapButton("UseButton", wrap, kUseSize, kUseAt, kUse, kUseCap);
    ui.textUseButton = &FittedLabel("Text", use.Cap->transform(), kUseSize - Vector2(40, 30), kUseFont, {0, 0},
                                     InkOn(use.Cap->color()));
    auto& useGroup = use.gameObject().AddComponent<engine::CanvasGroup>();
    auto& useButton = use.gameObject().AddComponent<SkinSelectedButton>();
    useButton.canvasGroup = &useGroup;
    useButton.button = &use;
    ui.skinSelectedButton = &useButton;
    EffectButton& select = CapButton("SelectSkinButton", wrap, kUseSize, kSelectAt, kUse, kUseCap);
    ui.SelectSkinButton = &select;
    ui.textSelectButton = &FittedLabel("Text", select.Cap->transform(), kUseSize - Vector2(40, 30), kUseFont, {0, 0},
                                       InkOn(select.Cap->color()));

    BuildCoinButtons(ui, wrap);

    ui.achievementGaugeNew = &Hint("AchievementGaugeNew", wrap, kHintAt);
    ui.achievementGauge = &Hint("AchievementGauge", wrap, kOldHintAt);
    ui.textAchievementPage = &FittedLabel("AchievementPage", wrap, kHintSize, kHintFont, kHintAt);
    ui.textDebug = &Label("PageNumber", wrap, {200, 50}, kPageNumberFont, kPageNumberAt);

    // Hidden until the remote configuration's outcome lays a layout out.
    screen.gameObject().SetActive(false);
}
