#include "game/screens/title_screen.h"

#include <string>

#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/screens/cross_promotion_panel.h"
#include "game/screens/screen_parts.h"
#include "match/actors/ball_holder_controller.h"
#include "progression/skins/skin_data.h"
#include "screens/title/title_ui.h"
#include "screens/widgets/notification_icon_mover.h"

namespace {

using namespace screen_parts;
using engine::Color;
using engine::Vector2;

// The look of the lobby, in canvas units of the 1080x1920 reference (the rank gauge stands at the top, y 800).
constexpr Color kWhite = Color::White();
constexpr Color kSky{0.14f, 0.45f, 0.8f, 1.0f};
constexpr Color kStart{0.2f, 0.68f, 0.3f, 1.0f};
constexpr Color kStartCap{0.33f, 0.85f, 0.42f, 1.0f};
constexpr Color kOffer{0.88f, 0.45f, 0.1f, 1.0f};
constexpr Color kOfferCap{1.0f, 0.62f, 0.2f, 1.0f};
constexpr Color kSide{0.34f, 0.44f, 0.62f, 1.0f};
constexpr Color kSideCap{0.93f, 0.96f, 1.0f, 1.0f};
// A dark box, so the name reads over the snow and the sky alike.
constexpr Color kField{0.08f, 0.14f, 0.3f, 0.72f};
constexpr Color kPlaceholder{0.72f, 0.8f, 0.92f, 1.0f};
constexpr Color kLogoPlate{0.96f, 0.98f, 1.0f, 1.0f};
constexpr Color kLogoShadow{0.05f, 0.12f, 0.3f, 0.45f};
constexpr Color kLogoInk{0.12f, 0.4f, 0.78f, 1.0f};
constexpr Color kBadge{0.95f, 0.25f, 0.25f, 1.0f};
constexpr Color kFlake{1.0f, 1.0f, 1.0f, 0.35f};
constexpr Color kViewer{0.1f, 0.15f, 0.3f, 0.7f};
constexpr Color kLifebuoy{1.0f, 0.45f, 0.2f, 1.0f};

constexpr Vector2 kCornerButton{150, 150};
constexpr float kCornerX = 440;
constexpr float kTopRowY = 800;
constexpr float kSecondRowY = 590;
// The old layout's tournament button stands right of the nickname field, clear of the logo, its line beneath it.
constexpr Vector2 kOldTournamentAt{kCornerX, 230};
constexpr Vector2 kTournamentLineSize{250, 100};
constexpr Vector2 kTournamentLineAt{-55, -135};
constexpr Vector2 kTournamentTextSize{230, 44};
constexpr int kTournamentFont = 30;
constexpr Vector2 kLogoSize{860, 250};
constexpr Vector2 kLogoAt{0, 480};
constexpr int kLogoFont = 136;
constexpr Vector2 kNinjaAt{250, 440};
constexpr Vector2 kFieldSize{700, 120};
constexpr Vector2 kOldFieldAt{0, 230};
constexpr Vector2 kNewFieldAt{0, 420};
constexpr int kFieldFont = 52;
// Characters of a nickname: it must fit the name labels above the characters.
constexpr int kNameLimit = 16;
constexpr Vector2 kStartSize{700, 220};
constexpr Vector2 kOldStartAt{0, -560};
constexpr Vector2 kNewStartAt{0, -620};
constexpr int kStartFont = 78;
constexpr Vector2 kOfferSize{640, 140};
constexpr Vector2 kOldOfferAt{0, -300};
// The level layout's two offers stand side by side above its start button.
constexpr Vector2 kPairedOfferSize{470, 150};
constexpr Vector2 kLifeSaverAt{-250, -360};
constexpr Vector2 kSizeUpAt{250, -360};
constexpr int kOfferFont = 46;
constexpr Vector2 kBottomButton{300, 150};
constexpr Vector2 kBottomLeftAt{-330, -830};
constexpr Vector2 kBottomRightAt{330, -830};
// The level layout's start button stands lower: its bottom row sits nearer the screen's edge, clear of it.
constexpr Vector2 kNewBottomLeftAt{-330, -870};
constexpr Vector2 kNewBottomRightAt{330, -870};
constexpr int kBottomFont = 40;
constexpr Vector2 kViewerSize{240, 120};
constexpr Vector2 kViewerAt{0, -90};
// The viewer drops in from this far above its rest place.
constexpr float kViewerDrop = 160;
// The cross-promotion panel's middle: on the left, between the name field and the offers of either layout.
constexpr Vector2 kPromoAt{-360, 20};
// The logo's body: light, so the push throws it; gravity well above the shared 9.81 (canvas units per s²).
constexpr float kLogoMass = 0.005f;
constexpr float kLogoInertia = 40;
constexpr float kLogoGravityScale = 160;
// The hidden character's skin: the one its achievement unlocks.
constexpr const char* kNinjaSkin = "Skins/findHiddenButton";

// A push button with a cap over its base.
EffectButton& CapButton(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 position, Color base,
                        Color cap) {
    engine::Image& back = Picture(name, parent, size, "rounded_rect", base, position);
    back.raycastTarget = true;
    engine::Image& face = Picture(name + "Cap", back.transform(), size, "rounded_rect", cap);
    auto& button = back.gameObject().AddComponent<EffectButton>();
    button.Base = &back;
    button.Cap = &face;
    face.transform().SetLocalPosition({0, button.Depth, 0});
    return button;
}

engine::Text& ButtonLabel(EffectButton& button, Vector2 size, int font, Vector2 at = {0, 0}, Color color = kWhite) {
    engine::Text& text = Label("Text", button.Cap->transform(), size, font, at, engine::TextAnchor::MiddleCenter,
                               InkOn(button.Cap->color(), color));
    return ShrinksToFit(text);
}

// A one-word label keeps to one line and shrinks rather than break inside its word: Japanese and Chinese may break
// between any two characters.
engine::Text& WordLabel(EffectButton& button, Vector2 size, int font, Vector2 at, Color color) {
    engine::Text& text = ButtonLabel(button, size, font, at, color);
    text.SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    return text;
}

void ButtonIcon(EffectButton& button, const char* sprite, Vector2 size, Vector2 at, Color color) {
    Picture("Icon", button.Cap->transform(), size, sprite, color, at, engine::Image::Type::Simple);
}

// A round corner button with an icon.
EffectButton& CornerButton(const std::string& name, engine::Transform& parent, Vector2 at, const char* icon) {
    EffectButton& button = CapButton(name, parent, kCornerButton, at, kSide, kSideCap);
    ButtonIcon(button, icon, kCornerButton * 0.6f, {0, 0}, kInk);
    return button;
}

// An offer button: the advertisement mark, then its text.
EffectButton& OfferButton(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 at,
                          const char* icon, engine::Text** label) {
    EffectButton& button = CapButton(name, parent, size, at, kOffer, kOfferCap);
    ButtonIcon(button, icon, {80, 80}, {-size.x / 2 + 60, 0}, kWhite);
    *label = &ButtonLabel(button, {size.x - 140, size.y - 30}, kOfferFont, {50, 0});
    return button;
}

engine::GameObject& Badge(engine::Transform& parent, Vector2 at) {
    engine::Image& badge = Picture("NewBadge", parent, {60, 60}, "circle", kBadge, at, engine::Image::Type::Simple);
    Label("Mark", badge.transform(), {60, 60}, 40, {0, 0}, engine::TextAnchor::MiddleCenter, kWhite).SetText("!");
    badge.gameObject().AddComponent<NotificationIconMover>();
    badge.gameObject().SetActive(false);
    return badge.gameObject();
}

// A one-line text box for the nickname; its placeholder shows while it is empty.
engine::InputField& NameField(const std::string& name, engine::Transform& parent, Vector2 at,
                              engine::Text** placeholder) {
    engine::Image& box = Picture(name, parent, kFieldSize, "rounded_rect", kField, at);
    box.raycastTarget = true;
    auto& field = box.gameObject().AddComponent<engine::InputField>();
    field.characterLimit = kNameLimit;
    field.caretColor = kWhite;
    engine::Text& text = Label("Text", box.transform(), kFieldSize - Vector2(60, 20), kFieldFont, {0, 0},
                               engine::TextAnchor::MiddleCenter, kWhite);
    text.SetSupportRichText(false);
    field.textComponent = &text;
    engine::Text& hint = Label("Placeholder", box.transform(), kFieldSize - Vector2(60, 20), kFieldFont, {0, 0},
                               engine::TextAnchor::MiddleCenter, kPlaceholder);
    field.placeholder = &hint;
    *placeholder = &hint;
    return field;
}

void WireNameField(TitleUI& ui, engine::InputField& field) {
    engine::Ref<engine::InputField> ref(&field);
    field.onEndEdit.AddListener([&ui, ref](const std::string&) {
        if (engine::InputField* edited = ref.Get())
            ui.OnChangedName(*edited);
    });
}

// The lobby's scenery: snowflakes round the logo and the nickname, clear of the rank gauge in both its places.
engine::GameObject& BuildScenery(engine::RectTransform& canvas) {
    engine::RectTransform& scenery = Rect("TitleScene", canvas, {0, 0});
    scenery.Stretch();
    scenery.SetAsFirstSibling();
    const Vector2 flakes[] = {{-470, 470}, {-420, 330}, {470, 480}, {430, 330}, {-470, 150}, {470, 170}};
    const float sizes[] = {90, 50, 70, 50, 60, 40};
    for (size_t i = 0; i < std::size(flakes); ++i) {
        Picture("Snowflake", scenery, {sizes[i], sizes[i]}, "snowflake", kFlake, flakes[i],
                engine::Image::Type::Simple);
    }
    return scenery.gameObject();
}

void BuildLogo(TitleUI& ui, engine::RectTransform& root) {
    // Behind the logo, so the logo hides it until the gag.
    ui.NinjaAnchor = &Rect("NinjaAnchor", root, {200, 200}, kNinjaAt);
    ui.NinjaSkinData = SkinData::Load(kNinjaSkin);

    engine::Image& base = Picture("TitleLogoButton", root, kLogoSize, "shadow", kLogoShadow, kLogoAt);
    base.raycastTarget = true;
    ui.TitleLogoButton = &base.gameObject().AddComponent<engine::Button>();
    auto& body = base.gameObject().AddComponent<engine::Rigidbody2D>();
    body.simulated = false;
    body.mass = kLogoMass;
    body.inertia = kLogoInertia;
    body.gravityScale = kLogoGravityScale;
    engine::Image& plate = Picture("TitleImage", base.transform(), kLogoSize - Vector2(40, 40), "panel", kLogoPlate);
    ui.TitleImageBase = &base;
    ui.TitleImage = &plate;
    ui.TitleNormal = engine::Sprites::Get("panel");
    ui.TitleChinese = engine::Sprites::Get("pill");
    ui.TitleNormalBase = engine::Sprites::Get("shadow");
    ui.TitleChineseBase = engine::Sprites::Get("shadow");
    engine::Text& name = Label("TitleText", plate.transform(), kLogoSize - Vector2(100, 60), kLogoFont, {0, 0},
                               engine::TextAnchor::MiddleCenter, kLogoInk);
    name.SetText("Tundrix.io");
    name.SetResizeTextForBestFit(true);
    name.SetResizeTextMaxSize(kLogoFont);
    Picture("Snowflake", plate.transform(), {90, 90}, "snowflake", kLogoInk,
            {kLogoSize.x / 2 - 50, kLogoSize.y / 2 - 40}, engine::Image::Type::Simple);
}

void BuildOldLayout(TitleUI& ui, engine::RectTransform& root) {
    engine::RectTransform& old = Rect("OldUI", root, {0, 0});
    old.Stretch();
    ui.OldUI = &old.gameObject();
    BuildLogo(ui, old);

    engine::Text* placeholder = nullptr;
    engine::InputField& field = NameField("PlayerNameField", old, kOldFieldAt, &placeholder);
    ui.PlayerNameField = &field;
    ui.textNameFieldPlaceHolder = placeholder;
    WireNameField(ui, field);

    EffectButton& start = CapButton(TitleUI::OldStartButtonName, old, kStartSize, kOldStartAt, kStart, kStartCap);
    ui.TextTapToStart = &ButtonLabel(start, kStartSize - Vector2(60, 60), kStartFont);
    start.onClick.AddListener([&ui] { ui.OnClickStartButton(); });

    EffectButton& skins = CapButton(TitleUI::OldSkinButtonName, old, kBottomButton, kBottomLeftAt, kSide, kSideCap);
    ButtonIcon(skins, "shirt", {70, 70}, {-95, 0}, kInk);
    ui.textSkinButton = &WordLabel(skins, {170, 110}, kBottomFont, {45, 0}, kInk);
    ui.hasNewSkinIcon = &Badge(skins.transform(), {kBottomButton.x / 2 - 10, kBottomButton.y / 2 - 10});
    skins.onClick.AddListener([&ui] { ui.OnClickSkinButton(); });

    EffectButton& missions = CapButton("MissionButton", old, kBottomButton, kBottomRightAt, kSide, kSideCap);
    ButtonIcon(missions, "list", {70, 70}, {-95, 0}, kInk);
    ui.textMissionButton = &WordLabel(missions, {170, 110}, kBottomFont, {45, 0}, kInk);
    ui.MissionButton = &missions;

    engine::Text* getLifeSaver = nullptr;
    ui.PreviousRewardButton =
        &OfferButton("PreviousRewardButton", old, kOfferSize, kOldOfferAt, "video", &getLifeSaver);
    ui.textGetLifeSaver = getLifeSaver;

    ui.OpenSettingButton = &CornerButton("OpenSettingButton", old, {-kCornerX, kTopRowY}, "gear");
    ui.OpenStatisticsButton = &CornerButton("OpenStatisticsButton", old, {kCornerX, kTopRowY}, "chart");

    EffectButton& tournament = CornerButton("TournamentButton", old, kOldTournamentAt, "trophy");
    ui.TournamentButton = &tournament;
    // The line stands on a dark plate under the button, pulled in from the screen's edge so it reads over the
    // arena and is never cut.
    engine::Image& line = Picture("TournamentLine", tournament.transform(), kTournamentLineSize, "rounded_rect", kField,
                                  kTournamentLineAt);
    ui.TournamentStatusText = &Label("TournamentStatusText", line.transform(), kTournamentTextSize, kTournamentFont,
                                     {0, kTournamentTextSize.y / 2}, engine::TextAnchor::MiddleCenter, kWhite);
    ui.TournamentStatusText->SetResizeTextForBestFit(true);
    ui.TournamentTimer = &Label("TournamentTimer", line.transform(), kTournamentTextSize, kTournamentFont,
                                {0, -kTournamentTextSize.y / 2}, engine::TextAnchor::MiddleCenter, kWhite);
    ui.TournamentTimer->SetResizeTextForBestFit(true);
}

void BuildNewLayout(TitleUI& ui, engine::RectTransform& root) {
    engine::RectTransform& next = Rect("NewUI", root, {0, 0});
    next.Stretch();
    ui.NewUI = &next.gameObject();

    engine::Text* sample = nullptr;
    engine::InputField& field = NameField("PlayerNameFieldNew", next, kNewFieldAt, &sample);
    ui.PlayerNameFieldNew = &field;
    ui.TextNameSample = sample;
    WireNameField(ui, field);

    EffectButton& start = CapButton("StartButton", next, kStartSize, kNewStartAt, kStart, kStartCap);
    ui.textStartButton = &ButtonLabel(start, kStartSize - Vector2(60, 60), kStartFont);
    ui.StartButton = &start;

    engine::Text* sizeUp = nullptr;
    ui.StartSizeUpButton = &OfferButton("StartSizeUpButton", next, kPairedOfferSize, kSizeUpAt, "video", &sizeUp);
    ui.TextSizeUp = sizeUp;
    engine::Text* lifeSaver = nullptr;
    ui.LifeSaverButton = &OfferButton("LifeSaverButton", next, kPairedOfferSize, kLifeSaverAt, "lifebuoy", &lifeSaver);
    ui.TextLifeSaver = lifeSaver;

    EffectButton& skins = CapButton("SkinButton", next, kBottomButton, kNewBottomLeftAt, kSide, kSideCap);
    ButtonIcon(skins, "shirt", {90, 90}, {0, 0}, kInk);
    ui.hasNewSkinIconNew = &Badge(skins.transform(), {kBottomButton.x / 2 - 10, kBottomButton.y / 2 - 10});
    ui.SkinButton = &skins;

    EffectButton& tournament =
        CapButton("TournamentButtonNew", next, kBottomButton, kNewBottomRightAt, kSide, kSideCap);
    ButtonIcon(tournament, "trophy", {70, 70}, {-95, 0}, kInk);
    ui.textTournamentTimer = &ButtonLabel(tournament, {170, 110}, kBottomFont, {45, 0}, kInk);
    ui.TournamentButtonNew = &tournament;

    ui.SettingButton = &CornerButton("SettingButton", next, {kCornerX, kTopRowY}, "gear");
    ui.StatusButton = &CornerButton("StatusButton", next, {kCornerX, kSecondRowY}, "chart");
}

// Shown while the human holds a spare life.
void BuildExtendLifeViewer(TitleUI& ui, engine::RectTransform& root) {
    engine::Image& viewer = Picture("ExtendLifeViewer", root, kViewerSize, "pill", kViewer, kViewerAt);
    Picture("Lifebuoy", viewer.transform(), {100, 100}, "lifebuoy", kLifebuoy, {-50, 0}, engine::Image::Type::Simple);
    Label("Count", viewer.transform(), {100, 100}, 56, {55, 0}, engine::TextAnchor::MiddleCenter, kWhite).SetText("+1");
    viewer.gameObject().SetActive(false);
    ui.ExtendLifeViewer = &viewer.gameObject();
    ui.ExtendLifeDropHeight = kViewerDrop;
}

// Covers the screen until the first title update, while the game waits for its tuning values.
void BuildBlind(TitleUI& ui, engine::RectTransform& root) {
    engine::Image& blind = Picture("Blind", root, {0, 0}, "white", kSky, {0, 0}, engine::Image::Type::Simple);
    blind.rectTransform()->Stretch();
    blind.raycastTarget = true;
    Label("Name", blind.transform(), kLogoSize, kLogoFont, kLogoAt, engine::TextAnchor::MiddleCenter, kWhite)
        .SetText("Tundrix.io");
    ui.Blind = &blind.gameObject();
}

}  // namespace

void BuildTitleScreen(engine::RectTransform& canvas, engine::GameObject& human) {
    engine::GameObject& scenery = BuildScenery(canvas);
    engine::RectTransform& root = Rect("TitleUI", canvas, {0, 0});
    root.Stretch();
    auto& ui = root.gameObject().AddComponent<TitleUI>();
    ui.TitleScene = &scenery;
    ui.Player = human.GetComponent<BallHolderController>();
    BuildOldLayout(ui, root);
    BuildNewLayout(ui, root);
    BuildExtendLifeViewer(ui, root);
    ui.CrossPromoVideo = &BuildCrossPromotionPanel(root, kPromoAt);
    BuildBlind(ui, root);
}
