#include "game/screens/mission_panel_screen.h"

#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/sprites.h"
#include "engine/ui/shadow.h"
#include "game/screens/screen_parts.h"
#include "progression/missions/mission_complete_ui.h"
#include "progression/missions/mission_gauge.h"
#include "screens/rank/star_animation.h"
#include "screens/result/result_ui.h"

namespace {

using namespace screen_parts;
using engine::Color;
using engine::Vector2;

// The panel's look, canvas units of the 1080x1920 reference. The area's origin is the header's line: on the result it
// stands under the rank gauge, and the rows reach down to just above the result's reward button. In the lottery
// layout the area stands higher and the rank gauge below it: the three rows end above the gauge's top.
constexpr Vector2 kAreaSize{960, 1100};
constexpr Vector2 kHeaderSize{900, 110};
constexpr Vector2 kHeaderAt{0, -10};
constexpr int kHeaderFont = 72;
constexpr Vector2 kRowSize{940, 120};
constexpr float kRowTop = -130;
constexpr float kRowStep = 128;
constexpr Vector2 kIconSize{96, 96};
constexpr Vector2 kIconAt{-390, 0};
constexpr Vector2 kTextSize{560, 48};
constexpr Vector2 kTextAt{-40, 32};
constexpr int kTextFont = 34;
constexpr Vector2 kTrackSize{440, 32};
constexpr Vector2 kTrackAt{-100, -10};
// The progress ("(1/3)", "Complete!") is white on a dark tab under the gauge, so it reads in both layouts: the
// lottery layout turns it white and takes its edge off.
constexpr Vector2 kGaugeTabSize{250, 32};
constexpr Vector2 kGaugeTabAt{-100, -42};
constexpr Vector2 kGaugeTextSize{230, 30};
constexpr int kGaugeTextFont = 26;
constexpr Vector2 kStarIconSize{52, 52};
constexpr Vector2 kStarAt{190, -10};
constexpr Vector2 kStarValueSize{110, 52};
constexpr Vector2 kStarValueAt{265, -10};
constexpr int kStarValueFont = 36;
constexpr Vector2 kSkipSize{160, 100};
constexpr Vector2 kSkipAt{375, 4};
constexpr int kSkipFont = 32;
constexpr Vector2 kNextSize{460, 130};
constexpr Vector2 kNextAt{0, -680};
constexpr Vector2 kStarSize{70, 70};

constexpr Color kWhite = Color::White();
constexpr Color kDim{0.05f, 0.08f, 0.15f, 0.72f};
// The header stands on a ribbon of its own: the panel opens over the title and the result, whose widgets would
// otherwise show through the dim behind its letters.
constexpr Color kHeaderRibbon{0.1f, 0.17f, 0.33f, 1.0f};
constexpr Color kRow{0.95f, 0.97f, 1.0f, 0.96f};
constexpr Color kTrack{0.12f, 0.18f, 0.3f, 1.0f};
constexpr Color kFill{0.36f, 0.78f, 0.42f, 1.0f};
constexpr Color kLotteryFill{0.98f, 0.62f, 0.2f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.22f, 1.0f};
constexpr Color kNextCap{0.36f, 0.78f, 0.42f, 1.0f};
constexpr Color kNextBase{0.18f, 0.5f, 0.25f, 1.0f};

engine::GameObject& ExpStar(engine::Transform* parent) {
    engine::Image& star = Picture("ExpStar", *parent, kStarSize, "star", kGold, {0, 0}, engine::Image::Type::Simple);
    star.gameObject().AddComponent<StarAnimation>();
    return star.gameObject();
}

MissionGauge& BuildRow(MissionCompleteUI& panel, engine::Transform& area, int index) {
    const Vector2 at{0, kRowTop - kRowStep * static_cast<float>(index)};
    engine::RectTransform& root = Rect("MissionGauge" + std::to_string(index), area, kRowSize, at);
    auto& row = root.gameObject().AddComponent<MissionGauge>();
    row.panel = &panel;
    row.BackgroundImage = &Picture("Background", root, kRowSize, "panel", kRow);
    row.MissionIcon = &Picture("MissionIcon", root, kIconSize, "white", kInk, kIconAt, engine::Image::Type::Simple);
    row.MissionIcon->SetPreserveAspect(true);
    row.MissionText = &Label("MissionText", root, kTextSize, kTextFont, kTextAt, engine::TextAnchor::MiddleLeft);
    row.MissionText->SetResizeTextForBestFit(true);
    engine::RectTransform& track = Rect("Track", root, kTrackSize, kTrackAt);
    engine::Image& back = Picture("ColorBackground", track, {0, 0}, "pill", kTrack);
    back.rectTransform()->SetAnchors({0, 0}, {1, 1});
    back.rectTransform()->SetSizeDelta({0, 0});
    row.ColorBackground = &Picture("LotteryColor", track, {0, 0}, "pill", kLotteryFill);
    row.ColorBackground->gameObject().SetActive(false);
    row.GaugeImage = &Picture("Gauge", track, {0, 0}, "pill", kFill, {0, 0}, engine::Image::Type::Filled);
    row.GaugeImage->rectTransform()->SetAnchors({0, 0}, {1, 1});
    row.GaugeImage->rectTransform()->SetSizeDelta({0, 0});
    row.GaugeImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    engine::Image& tab = Picture("GaugeTextTab", root, kGaugeTabSize, "pill", kTrack, kGaugeTabAt);
    row.GaugeText = &ShrinksToFit(Label("GaugeText", tab.transform(), kGaugeTextSize, kGaugeTextFont, {0, 0},
                                        engine::TextAnchor::MiddleCenter, kWhite));
    Picture("StarIcon", root, kStarIconSize, "star", kGold, kStarAt, engine::Image::Type::Simple);
    row.StarValueText =
        &Label("StarValueText", root, kStarValueSize, kStarValueFont, kStarValueAt, engine::TextAnchor::MiddleLeft);

    engine::Image& skipBase =
        Picture("SkipButton", root, kSkipSize, "rounded_rect", MissionGauge::SkipBackground, kSkipAt);
    engine::Image& skipCap =
        Picture("SkipButtonCap", skipBase.transform(), kSkipSize, "rounded_rect", MissionGauge::SkipCap);
    skipBase.raycastTarget = true;
    auto& skip = skipBase.gameObject().AddComponent<EffectButton>();
    skip.Base = &skipBase;
    skip.Cap = &skipCap;
    skipCap.transform().SetLocalPosition({0, skip.Depth, 0});
    Picture("VideoIcon", skipCap.transform(), {40, 40}, "video", kWhite, {0, 22}, engine::Image::Type::Simple);
    row.TextSkipButton = &Label("Label", skipCap.transform(), {150, 46}, kSkipFont, {0, -18},
                                engine::TextAnchor::MiddleCenter, InkOn(skipCap.color()));
    row.TextSkipButton->SetResizeTextForBestFit(true);
    row.SkipButton = &skip;
    row.SkipButtonBackground = &skipBase;
    row.SkipButtonCap = &skipCap;
    return row;
}

}  // namespace

void BuildMissionPanel(engine::RectTransform& canvas) {
    engine::RectTransform& root = Rect("MissionCompleteUI", canvas, {0, 0});
    root.Stretch();
    auto& panel = root.gameObject().AddComponent<MissionCompleteUI>();

    engine::Image& dim = Picture("BackgroundImage", root, {0, 0}, "white", kDim, {0, 0}, engine::Image::Type::Simple);
    dim.rectTransform()->Stretch();
    panel.BackgroundImage = &dim;
    // The tap area covers the screen above the backdrop; the rows' pictures let taps through to it.
    engine::Image& tap =
        Picture("TapAreaButton", root, {0, 0}, "white", Color{0, 0, 0, 0}, {0, 0}, engine::Image::Type::Simple);
    tap.rectTransform()->Stretch();
    tap.raycastTarget = true;
    panel.TapAreaButton = &tap.gameObject().AddComponent<engine::Button>();

    engine::RectTransform& area = Rect("MissionArea", root, kAreaSize);
    panel.MissionArea = &area;
    Picture("HeaderRibbon", area, kHeaderSize, "pill", kHeaderRibbon, kHeaderAt);
    panel.textHeader =
        &Label("Header", area, kHeaderSize, kHeaderFont, kHeaderAt, engine::TextAnchor::MiddleCenter, kWhite);
    Outlined(*panel.textHeader).effectDistance = kWideTextEdgeDistance;
    for (int i = 0; i < MissionCompleteUI::RowCount; ++i) {
        panel.MissionGaugeList[static_cast<size_t>(i)] = &BuildRow(panel, area, i);
    }

    engine::Image& nextBase = Picture("NextButton", area, kNextSize, "rounded_rect", kNextBase, kNextAt);
    engine::Image& nextCap = Picture("NextButtonCap", nextBase.transform(), kNextSize, "rounded_rect", kNextCap);
    nextBase.raycastTarget = true;
    auto& next = nextBase.gameObject().AddComponent<EffectButton>();
    next.Base = &nextBase;
    next.Cap = &nextCap;
    nextCap.transform().SetLocalPosition({0, next.Depth, 0});
    Picture("Icon", nextCap.transform(), {80, 80}, "arrow", kWhite, {0, 0}, engine::Image::Type::Simple);
    panel.NextButton = &next;

    // Icons by kind: the snowball, a knock-out, a play, a place, the run.
    panel.MissionIconList = {engine::Sprites::Get("snowflake"), engine::Sprites::Get("caution"),
                             engine::Sprites::Get("play"), engine::Sprites::Get("trophy"),
                             engine::Sprites::Get("arrow")};
    panel.gaugeSprite = engine::Sprites::Get("pill");
    panel.ExpStarTemplate = ExpStar;
    panel.resultUI = ResultUI::Find();
}
