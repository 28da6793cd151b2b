#include "game/screens/setting_screen.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/flow/setting_ui.h"
#include "screens/widgets/button_tab_controller.h"
#include "screens/widgets/effect_button.h"
#include "screens/widgets/effect_button_toggle.h"

namespace {

// The look of the settings screen, in canvas units of the 1080x1920 reference.
constexpr engine::Vector2 kReference{1080, 1920};
constexpr engine::Vector2 kPanelSize{920, 1400};
constexpr float kPanelRestX = SettingUI::HiddenOffset - SettingUI::ShowDistance;
constexpr engine::Vector2 kSwitchSize{240, 200};
constexpr engine::Vector2 kTabSize{260, 140};
constexpr float kSwitchRowY = 380;
constexpr float kLanguageRowY = 60;
constexpr float kTimeRowY = -180;
constexpr engine::Color kPanel{0.93f, 0.96f, 1.0f, 0.97f};
constexpr engine::Color kDim{0.05f, 0.1f, 0.2f, 0.55f};
constexpr engine::Color kInk{0.16f, 0.24f, 0.38f, 1.0f};
constexpr engine::Color kOnCap{0.35f, 0.78f, 1.0f, 1.0f};
constexpr engine::Color kOnBase{0.18f, 0.5f, 0.8f, 1.0f};
constexpr engine::Color kOffCap{0.8f, 0.83f, 0.88f, 1.0f};
constexpr engine::Color kOffBase{0.56f, 0.6f, 0.66f, 1.0f};

engine::RectTransform& Rect(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                            engine::Vector2 position = {0, 0}) {
    auto& rect = engine::RectTransform::Create(name, &parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::Image& Picture(const std::string& name, engine::Transform& parent, engine::Vector2 size, const char* sprite,
                       engine::Color color, engine::Vector2 position = {0, 0}) {
    auto& image = Rect(name, parent, size, position).gameObject().AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetType(engine::Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

engine::Text& Label(const std::string& name, engine::Transform& parent, engine::Vector2 size, int fontSize,
                    engine::Vector2 position = {0, 0}, const std::string& text = {}) {
    auto& label = Rect(name, parent, size, position).gameObject().AddComponent<engine::Text>();
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(kInk);
    label.raycastTarget = false;
    label.SetText(text);
    return label;
}

// A push button whose cap stands on its base; the cap carries the icon or label.
template <typename TButton>
TButton& CapButton(const std::string& name, engine::Transform& parent, engine::Vector2 size, engine::Vector2 position) {
    engine::Image& base = Picture(name, parent, size, "rounded_rect", kOffBase, position);
    engine::Image& cap = Picture(name + "Cap", base.transform(), size, "rounded_rect", kOffCap);
    auto& button = base.gameObject().AddComponent<TButton>();
    button.Base = &base;
    button.Cap = &cap;
    cap.transform().SetLocalPosition({0, button.Depth, 0});
    return button;
}

EffectButtonToggle& Switch(const std::string& name, engine::Transform& parent, engine::Vector2 position,
                           const char* icon) {
    auto& toggle = CapButton<EffectButtonToggle>(name, parent, kSwitchSize, position);
    Picture("Icon", toggle.Cap->transform(), {110, 110}, icon, kInk, {0, 15}).raycastTarget = false;
    auto& on = Picture("On", toggle.Cap->transform(), {54, 54}, "check", engine::Color::White(), {0, -62});
    auto& off = Picture("Off", toggle.Cap->transform(), {54, 54}, "cross", kInk, {0, -62});
    on.raycastTarget = off.raycastTarget = false;
    toggle.ContentsOfOn = &on.gameObject();
    toggle.ContentsOfOff = &off.gameObject();
    toggle.OnColorCap = kOnCap;
    toggle.OnColorBase = kOnBase;
    toggle.OffColorCap = kOffCap;
    toggle.OffColorBase = kOffBase;
    return toggle;
}

ButtonTabController& Tabs(const std::string& name, engine::Transform& parent, float y,
                          const std::vector<std::string>& labels) {
    auto& row = Rect(name, parent, {kPanelSize.x, kTabSize.y}, {0, y}).gameObject().AddComponent<ButtonTabController>();
    const float step = kTabSize.x + 20;
    for (size_t k = 0; k < labels.size(); ++k) {
        float x = (static_cast<float>(k) - static_cast<float>(labels.size() - 1) / 2) * step;
        auto& tab = CapButton<EffectButtonToggle>(name + std::to_string(k), row.transform(), kTabSize, {x, 0});
        Label("Label", tab.Cap->transform(), kTabSize, 46, {0, 0}, labels[k]);
        tab.OnColorCap = kOnCap;
        tab.OnColorBase = kOnBase;
        tab.OffColorCap = kOffCap;
        tab.OffColorBase = kOffBase;
        row.buttons.emplace_back(&tab);
    }
    return row;
}

}  // namespace

engine::RectTransform& BuildScreenCanvas() {
    auto& root = engine::RectTransform::Create("Canvas");
    root.gameObject().AddComponent<engine::Canvas>();
    auto& scaler = root.gameObject().AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = kReference;
    scaler.matchWidthOrHeight = 0.5f;
    return root;
}

void BuildSettingScreen(engine::RectTransform& canvas) {
    auto& screen = engine::RectTransform::Create("SettingUI", &canvas);
    screen.Stretch();
    auto& ui = screen.gameObject().AddComponent<SettingUI>();

    // Tapping the dimmed screen around the panel goes back too.
    auto& dimRect = Rect("BackPanel", screen, {0, 0});
    dimRect.Stretch();
    engine::Image& dim = dimRect.gameObject().AddComponent<engine::Image>();  // no sprite: a plain quad
    dim.SetColor(kDim);
    ui.BackButtonPanel = &dim.gameObject().AddComponent<engine::Button>();

    // Authored left of centre: the screen keeps it further left while hidden and slides it to the centre to show.
    engine::Image& base = Picture("Base", screen, kPanelSize, "panel", kPanel, {kPanelRestX, 0});
    ui.Base = &base.transform();
    auto& back = CapButton<EffectButton>("BackButton", base.transform(), {150, 150}, {-370, 600});
    auto& arrow = Picture("Icon", back.Cap->transform(), {80, 80}, "arrow", kInk);
    arrow.raycastTarget = false;
    arrow.transform().SetLocalEulerAngles({0, 0, 180});  // pointing back, to the left
    ui.BackButton = &back;

    ui.VibrationButton = &Switch("VibrationButton", base.transform(), {-290, kSwitchRowY}, "sparkle");
    ui.SoundButton = &Switch("SoundButton", base.transform(), {0, kSwitchRowY}, "play");
    ui.BatterySaverButton = &Switch("BatterySaverButton", base.transform(), {290, kSwitchRowY}, "gear");
    ui.LanguageTab = &Tabs("LanguageTab", base.transform(), kLanguageRowY, {"English", "日本語", "中文"});
    ui.TimeTab = &Tabs("TimeTab", base.transform(), kTimeRowY, {"40s", "50s", "60s"});

    ui.textQuality = &Label("Quality", base.transform(), {800, 70}, 48, {0, -360});
    ui.textQualityHigh = &Label("QualityHigh", base.transform(), {380, 60}, 40, {-200, -440});
    ui.textQualityLow = &Label("QualityLow", base.transform(), {380, 60}, 40, {200, -440});
    ui.AttentionText = &Label("Attention", base.transform(), {840, 120}, 38, {0, -580});
}
