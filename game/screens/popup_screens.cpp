#include "game/screens/popup_screens.h"

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "game/screens/screen_parts.h"
#include "screens/popups/active_popup.h"
#include "screens/popups/rank_up_popup.h"
#include "screens/popups/skin_popups.h"

namespace {

using namespace screen_parts;
using engine::Vector2;

// The rank-up popup, in canvas units of the 1080x1920 reference: a panel at the centre with the rolling icon in a
// masked window, so a rank slides out of sight on either side.
constexpr Vector2 kRankUpSize{760, 860};
constexpr Vector2 kRollWindowSize{340, 340};
constexpr Vector2 kRankIconSize{260, 284};
// A roll unit is half the window: the slides take the icon just out of it.
constexpr float kRollUnit = 170;
constexpr engine::Color kBlind{0.02f, 0.05f, 0.12f, 0.7f};
constexpr engine::Color kPanel{0.93f, 0.96f, 1.0f, 0.97f};
constexpr engine::Color kGold{1.0f, 0.78f, 0.22f, 1.0f};
constexpr engine::Color kOkCap{0.35f, 0.78f, 1.0f, 1.0f};
constexpr engine::Color kOkBase{0.18f, 0.5f, 0.8f, 1.0f};

// The achievement popup: a card at the right, below the middle, that slides in from the left of its place: clear of
// the victory ribbon and the praise banner above it, and on the title between its right-hand buttons and the start
// button.
constexpr int kPopupSortingOrder = 5;
constexpr Vector2 kActiveSize{420, 460};
constexpr Vector2 kActivePosition{270, -180};

// The skin popups: a panel at the centre over its blind, a turning glow behind the header, the try (or use) and the
// later (or close) buttons.
constexpr Vector2 kSkinPopupSize{760, 900};
constexpr Vector2 kSkinPopupButtonSize{380, 140};
constexpr Vector2 kSkinPopupUseAt{0, -230};
constexpr Vector2 kSkinPopupCloseAt{0, -380};
constexpr engine::Color kLaterCap{0.8f, 0.83f, 0.88f, 1.0f};
constexpr engine::Color kLaterBase{0.56f, 0.6f, 0.66f, 1.0f};
constexpr engine::Color kTryCap{0.4f, 0.82f, 0.45f, 1.0f};
constexpr engine::Color kTryBase{0.2f, 0.55f, 0.28f, 1.0f};

EffectButton& PopupButton(const std::string& name, engine::Transform& parent, Vector2 at, engine::Color cap,
                          engine::Color base, engine::Ref<engine::Text>& label) {
    engine::Image& back = Picture(name, parent, kSkinPopupButtonSize, "rounded_rect", base, at);
    engine::Image& face = Picture(name + "Cap", back.transform(), kSkinPopupButtonSize, "rounded_rect", cap);
    back.raycastTarget = true;
    auto& button = back.gameObject().AddComponent<EffectButton>();
    button.Base = &back;
    button.Cap = &face;
    face.transform().SetLocalPosition({0, button.Depth, 0});
    engine::Text& text = Label("Label", face.transform(), {360, 120}, 56, {0, 0}, engine::TextAnchor::MiddleCenter,
                               engine::Color::White());
    text.SetResizeTextForBestFit(true);
    label = &text;
    return button;
}

// One skin popup under its own view: the blind, then the panel carrying T.
template <typename T>
T& SkinPopup(const std::string& name, engine::RectTransform& canvas, const char* picture) {
    engine::RectTransform& view = Rect(name + "View", canvas, {0, 0});
    view.Stretch();
    engine::RectTransform& blindRect = Rect("Blind", view, {0, 0});
    blindRect.Stretch();
    blindRect.gameObject().AddComponent<engine::Image>().SetColor(kBlind);
    auto& blind = blindRect.gameObject().AddComponent<engine::CanvasGroup>();
    engine::Image& panel = Picture(name, view, kSkinPopupSize, "panel", kPanel);
    auto& popup = panel.gameObject().AddComponent<T>();
    SkinPopupFrame& frame = popup.frame;
    frame.blind = &blind;
    frame.backLight =
        &Picture("BackLight", panel.transform(), {700, 700}, "rays", kGold, {0, 110}, engine::Image::Type::Simple);
    frame.modelAnchor = &Rect("ModelAnchor", panel.transform(), {300, 300}, {0, 60});
    if (picture) {
        Picture("Picture", panel.transform(), {260, 260}, picture, kOkBase, {0, 110}, engine::Image::Type::Simple);
    }
    frame.textHeader = &Label("Header", panel.transform(), {700, 110}, 72, {0, 370});
    frame.textHeader->SetResizeTextForBestFit(true);
    frame.useButton = &PopupButton("UseButton", panel.transform(), kSkinPopupUseAt, kTryCap, kTryBase,
                                   frame.textUseButton);
    frame.closeButton = &PopupButton("CloseButton", panel.transform(), kSkinPopupCloseAt, kLaterCap, kLaterBase,
                                     frame.textCloseButton);
    return popup;
}

}  // namespace

void BuildSkinPopups(engine::RectTransform& canvas) {
    SkinPopup<UnLockSkinButtonPopup>("UnLockSkinButtonPopup", canvas, "shirt");
    SkinPopup<UnLockTournamentButtonPopup>("UnLockTournamentButtonPopup", canvas, "trophy");
    SkinPopup<UseSkinPopup>("UseSkinPopup", canvas, nullptr);
}

void BuildRankUpPopup(engine::RectTransform& canvas) {
    engine::RectTransform& view = Rect("RankUpView", canvas, {0, 0});
    view.Stretch();

    engine::RectTransform& blindRect = Rect("BlindForRankUpView", view, {0, 0});
    blindRect.Stretch();
    engine::Image& blindImage = blindRect.gameObject().AddComponent<engine::Image>();  // no sprite: a plain quad
    blindImage.SetColor(kBlind);  // catches the taps meant for what lies beneath
    auto& blind = blindRect.gameObject().AddComponent<engine::CanvasGroup>();

    engine::Image& panel = Picture("RankUpPopup", view, kRankUpSize, "panel", kPanel);
    auto& popup = panel.gameObject().AddComponent<RankUpPopup>();
    popup.BlindForRankUpView = &blind;
    popup.rollUnit = kRollUnit;
    Picture("Rays", panel.transform(), {720, 720}, "rays", kGold, {0, 90}, engine::Image::Type::Simple);
    popup.textHeader = &Label("Header", panel.transform(), {700, 110}, 78, {0, 350});

    engine::RectTransform& window = Rect("RollWindow", panel.transform(), kRollWindowSize, {0, 90});
    window.gameObject().AddComponent<engine::RectMask2D>();
    engine::Image& icon = Picture("RankIconOfRankUp", window, kRankIconSize, "white", engine::Color::White(), {0, 0},
                                  engine::Image::Type::Simple);
    icon.SetPreserveAspect(true);
    popup.RankIconOfRankUp = &icon;
    popup.mythicRank = &Label("MythicRank", icon.transform(), {200, 80}, 64, {0, -70}, engine::TextAnchor::MiddleCenter,
                              engine::Color::White());
    popup.RankName = &Label("RankName", panel.transform(), {700, 100}, 72, {0, -140});

    engine::Image& base = Picture("CloseButton", panel.transform(), {360, 150}, "rounded_rect", kOkBase, {0, -320});
    engine::Image& cap = Picture("CloseButtonCap", base.transform(), {360, 150}, "rounded_rect", kOkCap);
    base.raycastTarget = true;
    auto& close = base.gameObject().AddComponent<EffectButton>();
    close.Base = &base;
    close.Cap = &cap;
    cap.transform().SetLocalPosition({0, close.Depth, 0});
    popup.textCloseButton = &Label("Label", cap.transform(), {340, 130}, 60, {0, 0}, engine::TextAnchor::MiddleCenter,
                                   InkOn(cap.color()));
    engine::Ref<RankUpPopup> target(&popup);
    close.onClick.AddListener([target] {
        if (RankUpPopup* live = target.Get())
            live->OnClickCloseRankUp();
    });
}

void BuildActivePopup(engine::RectTransform& canvas) {
    engine::RectTransform& layer = Rect("PopupCanvas", canvas, {0, 0});
    layer.Stretch();
    auto& sorting = layer.gameObject().AddComponent<engine::Canvas>();
    sorting.overrideSorting = true;
    sorting.sortingOrder = kPopupSortingOrder;

    engine::Image& card = Picture("ActivePopup", layer, kActiveSize, "panel", kPanel, kActivePosition);
    auto& popup = card.gameObject().AddComponent<ActivePopup>();
    engine::Image& light =
        Picture("BackLight", card.transform(), {400, 400}, "rays", kGold, {0, -20}, engine::Image::Type::Simple);
    popup.backLightTransform = &light.transform();
    popup.skinAnchor = &Rect("SkinAnchor", card.transform(), {300, 300}, {0, -60});
    popup.textHeader = &Label("Header", card.transform(), {400, 80}, 52, {0, 180});
}
