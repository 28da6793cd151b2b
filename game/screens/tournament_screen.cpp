/*
 * Builds the tournament window as one tree under the canvas: a dimming backdrop, then a panel
 * holding the trophy, countdown, round column, prize box and buttons. The TournamentUI component
 * is created first, and each part that it drives is stored in one of its fields as soon as it
 * exists. Parents come before their children, and a button's cap before the label that sits on it.
 * Colours and sprite names for later state changes are handed over too, while no click handlers
 * are attached here.
 */
#include "game/screens/tournament_screen.h"

#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/shadow.h"
#include "game/screens/screen_parts.h"
#include "progression/tournament/tournament_manager.h"
#include "progression/tournament/tournament_ui.h"

namespace {

using namespace screen_parts;
using engine::Color;
using engine::Vector2;

// The look, in canvas units of the 1080x1920 reference: the trophy and the countdown on top, the rounds as a
// column on the left (round 1 at the top, arrows pointing down to the final), the prize on the right, the start or
// restart button and the close button beneath.
constexpr Vector2 kPanelSize{980, 1560};
constexpr Vector2 kPanelAt{0, -20};
constexpr Vector2 kTrophySize{170, 170};
constexpr Vector2 kTrophyAt{0, 640};
constexpr Vector2 kTimerSize{860, 90};
constexpr Vector2 kTimerAt{0, 500};
constexpr int kTimerFont = 56;
// Rounds are 110 high and 150 apart, which leaves a 40 unit gap. The 44 unit arrow centred in it
// overlaps the panels above and below by 2 units, so a change to height or step also moves the
// arrows' fit.
constexpr Vector2 kRoundSize{500, 110};
constexpr float kRoundX = -190;
constexpr float kRoundTop = 360;
constexpr float kRoundStep = 150;
constexpr int kRoundFont = 44;
// Within the 500 wide round panel the text spans -230 to 150 and the checker 160 to 230, so a
// wider name box would run under the icon.
constexpr Vector2 kRoundTextSize{380, 90};
constexpr Vector2 kRoundTextAt{-40, 0};
constexpr Vector2 kCheckerSize{70, 70};
constexpr Vector2 kCheckerAt{195, 0};
constexpr Vector2 kArrowSize{44, 44};
// Centres the right column: the prize box spans x 100 to 440, clear of the rounds, which end at
// 60, and inside the panel's half width of 490.
constexpr float kPrizeX = 270;
constexpr Vector2 kPrizeTextSize{360, 80};
constexpr Vector2 kPrizeTextAt{kPrizeX, 340};
constexpr int kPrizeFont = 48;
constexpr Vector2 kPrizeBoxSize{340, 380};
constexpr Vector2 kPrizeBoxAt{kPrizeX, 110};
constexpr Vector2 kRewardAnchorAt{0, -150};
// The prize model's own scale is authored on it; the anchor enlarges it to fill the box.
constexpr float kRewardAnchorScale = 3.5f;
constexpr Vector2 kNormalIconSize{150, 150};
constexpr Vector2 kNormalIconAt{0, 40};
constexpr Vector2 kNormalTextSize{320, 80};
constexpr Vector2 kNormalTextAt{0, -90};
constexpr int kNormalFont = 52;
constexpr Vector2 kClaimSize{320, 120};
constexpr Vector2 kClaimAt{kPrizeX, -215};
constexpr int kClaimFont = 50;
constexpr Vector2 kStartSize{600, 170};
// The button spans y -545 to -375. A fifth round ends at 360 - 4 * 150 - 55 = -295 and the claim
// button at -275, so both stay clear above it.
constexpr Vector2 kStartAt{0, -460};
constexpr int kStartFont = 64;
constexpr Vector2 kCloseSize{380, 110};
constexpr Vector2 kCloseAt{0, -690};
constexpr int kCloseFont = 48;

constexpr Color kWhite = Color::White();
constexpr Color kDim{0.04f, 0.08f, 0.18f, 0.8f};
constexpr Color kPanel{0.93f, 0.96f, 1.0f, 0.97f};
constexpr Color kPrizeBox{0.84f, 0.9f, 0.98f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.22f, 1.0f};
constexpr Color kTextEdge{0.1f, 0.14f, 0.25f, 0.8f};
constexpr Color kStartCap{0.33f, 0.85f, 0.42f, 1.0f};
constexpr Color kStartBase{0.2f, 0.6f, 0.28f, 1.0f};
constexpr Color kAdCap{0.35f, 0.78f, 1.0f, 1.0f};
constexpr Color kAdBase{0.18f, 0.5f, 0.8f, 1.0f};
// Round panels and arrows: slate while locked, blue for the round to play, green once cleared, amber for the final;
// each dark enough for the rounds' white names to read on it (4.5:1 and more).
constexpr Color kDisablePanel{0.4f, 0.44f, 0.5f, 1.0f};
constexpr Color kActivePanel{0.2f, 0.45f, 0.85f, 1.0f};
constexpr Color kClearedPanel{0.16f, 0.5f, 0.26f, 1.0f};
constexpr Color kClearedFinalPanel{0.66f, 0.39f, 0.0f, 1.0f};
constexpr Color kActiveArrow{0.2f, 0.45f, 0.85f, 1.0f};
constexpr Color kActiveClaimBase{0.8f, 0.45f, 0.08f, 1.0f};
constexpr Color kActiveClaimCap{1.0f, 0.66f, 0.2f, 1.0f};
constexpr Color kDisableClaimBase{0.5f, 0.53f, 0.58f, 1.0f};
constexpr Color kDisableClaimCap{0.74f, 0.77f, 0.82f, 1.0f};

// Base and cap have the same size, and the cap is a child lifted by the button's own Depth, so the
// base shows as a rim below it. The base takes the taps. The cap colour comes before the base
// colour here, the reverse of the title screen's helper of the same name.
EffectButton& CapButton(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 position,
                        Color capColor, Color baseColor) {
    engine::Image& base = Picture(name, parent, size, "rounded_rect", baseColor, position);
    engine::Image& cap = Picture(name + "Cap", base.transform(), size, "rounded_rect", capColor);
    base.raycastTarget = true;
    auto& button = base.gameObject().AddComponent<EffectButton>();
    button.Base = &base;
    button.Cap = &cap;
    cap.transform().SetLocalPosition({0, button.Depth, 0});
    return button;
}

// A button's label at its own size, smaller only where the language's words need it, in the ink that reads on the cap.
engine::Text& CapLabel(EffectButton& button, Vector2 size, int font, Vector2 at = {0, 0}) {
    return ShrinksToFit(Label("Label", button.Cap->transform(), size, font, at, engine::TextAnchor::MiddleCenter,
                              InkOn(button.Cap->color())));
}

// Gives the white round names a dark rim, which keeps them legible whichever state colour their
// panel has.
void Edge(engine::Text& text) {
    auto& edge = text.gameObject().AddComponent<engine::Outline>();
    edge.effectColor = kTextEdge;
    edge.effectDistance = {3, -3};
}

}  // namespace

void BuildTournamentScreen(engine::RectTransform& canvas) {
    engine::RectTransform& screen = Rect("TournamentUI", canvas, {0, 0});
    // The zero size passed to Rect is only a placeholder, since Stretch makes the screen follow
    // the canvas. The backdrop below does the same within the screen.
    screen.Stretch();
    auto& ui = screen.gameObject().AddComponent<TournamentUI>();
    ui.DisablePanelColor = kDisablePanel;
    ui.ActiveArrowColor = kActiveArrow;
    ui.ActivePanelColor = kActivePanel;
    ui.ClearedPanelColor = kClearedPanel;
    ui.ClearedFinalPanelColor = kClearedFinalPanel;
    ui.ActiveClaimButtonColorBase = kActiveClaimBase;
    ui.ActiveClaimButtonColorCap = kActiveClaimCap;
    ui.DisableClaimButtonColorBase = kDisableClaimBase;
    ui.DisableClaimButtonColorCap = kDisableClaimCap;
    ui.spriteLocker = "lock";
    ui.spriteCheck = "check";

    engine::Image& dim = Picture("Backdrop", screen, {0, 0}, "white", kDim, {0, 0}, engine::Image::Type::Simple);
    dim.rectTransform()->Stretch();
    dim.raycastTarget = true;  // the title's buttons beneath take no taps
    engine::Image& panel = Picture("Base", screen, kPanelSize, "panel", kPanel, kPanelAt);
    engine::Transform& base = panel.transform();

    Picture("Trophy", base, kTrophySize, "trophy", kGold, kTrophyAt, engine::Image::Type::Simple);
    ui.timer = &Label("Timer", base, kTimerSize, kTimerFont, kTimerAt);
    ui.timer->SetResizeTextForBestFit(true);

    // The round texts are separately named fields, so this table, in playing order, lets the loop
    // fill them by index. It has five entries, and RoundCount must not exceed that.
    engine::Ref<engine::Text>* roundTexts[] = {&ui.textRound1, &ui.textRound2, &ui.textQuaterFinal, &ui.textSemiFinal,
                                               &ui.textFinal};
    for (int r = 0; r < TournamentManager::RoundCount; ++r) {
        const size_t i = static_cast<size_t>(r);
        // Rows go down from the top: r = 0 gives y 360, r = 1 gives 210 and r = 4 gives -240.
        // Object names count from 1, the arrays from 0.
        const float y = kRoundTop - kRoundStep * static_cast<float>(r);
        const std::string name = "Round" + std::to_string(r + 1);
        // Every round starts in the locked look, with the grey panel and the lock icon.
        engine::Image& round = Picture(name, base, kRoundSize, "rounded_rect", kDisablePanel, {kRoundX, y});
        ui.RoundPanels[i] = &round;
        engine::Text& text = Label("Label", round.transform(), kRoundTextSize, kRoundFont, kRoundTextAt,
                                   engine::TextAnchor::MiddleCenter, kWhite);
        text.SetResizeTextForBestFit(true);
        Edge(text);
        *roundTexts[i] = &text;
        ui.RoundCheckers[i] = &Picture("Checker", round.transform(), kCheckerSize, "lock", kWhite, kCheckerAt,
                                       engine::Image::Type::Simple);
        // Arrow i fills the gap between round i and the next, so the last round gets none. For the
        // first, y is 360 - 75 = 285, midway between 360 and 210.
        if (r + 1 < TournamentManager::RoundCount) {
            engine::Image& arrow = Picture("Arrow" + std::to_string(r + 1), base, kArrowSize, "arrow", kDisablePanel,
                                           {kRoundX, y - kRoundStep / 2}, engine::Image::Type::Simple);
            // A quarter turn clockwise makes the sprite point down to the next round.
            arrow.transform().SetLocalEulerAngles({0, 0, -90});
            ui.RoundArrows[i] = &arrow;
        }
    }

    ui.textPrize = &Label("PrizeText", base, kPrizeTextSize, kPrizeFont, kPrizeTextAt);
    ui.textPrize->SetResizeTextForBestFit(true);
    engine::Image& prizeBox = Picture("PrizeBox", base, kPrizeBoxSize, "rounded_rect", kPrizeBox, kPrizeBoxAt);
    // The anchor sits 40 units above the box's bottom edge. It shares the box with the
    // NormalReward group below, and both are handed to the component without choosing between them
    // here.
    engine::RectTransform& anchor = Rect("RewardAnchor", prizeBox.transform(), {10, 10}, kRewardAnchorAt);
    anchor.SetLocalScale(engine::Vector3(kRewardAnchorScale));
    ui.RewardAnchor = &anchor;
    engine::RectTransform& normal = Rect("NormalReward", prizeBox.transform(), kPrizeBoxSize);
    Picture("Icon", normal, kNormalIconSize, "star", kGold, kNormalIconAt, engine::Image::Type::Simple);
    // The only label given its text here, taken from the manager's constant so the shown amount
    // follows it. The others are handed over without text.
    Label("Value", normal, kNormalTextSize, kNormalFont, kNormalTextAt)
        .SetText("+" + std::to_string(TournamentManager::RewardExp));
    ui.NormalReward = &normal.gameObject();

    // CapLabel picks its ink once, from the grey cap set here. Recolouring the cap later does not
    // pick again, so the grey and orange caps must both suit the same ink.
    EffectButton& claim = CapButton("GetRewardButton", base, kClaimSize, kClaimAt, kDisableClaimCap, kDisableClaimBase);
    // The claim button turns from grey to orange: its label is dark on both.
    ui.textClaim = &CapLabel(claim, kClaimSize - Vector2(30, 20), kClaimFont);
    ui.GetRewardButton = &claim;

    EffectButton& start = CapButton("StartButton", base, kStartSize, kStartAt, kStartCap, kStartBase);
    ui.textStartButton = &CapLabel(start, kStartSize - Vector2(40, 30), kStartFont);
    ui.StartButton = &start;
    // Takes the start button's exact size and place, so the layout is the same with either one
    // showing.
    EffectButton& restart = CapButton("ReStartButton", base, kStartSize, kStartAt, kAdCap, kAdBase);
    Picture("VideoIcon", restart.Cap->transform(), {90, 90}, "video", InkOn(kAdCap), {-220, 0},
            engine::Image::Type::Simple);
    // The label is narrowed to 430 and moved right by 50, so it starts at x -165, just past the
    // video icon's edge at -175.
    ui.textReStartButton = &CapLabel(restart, kStartSize - Vector2(170, 30), kStartFont, {50, 0});
    ui.ReStartButton = &restart;
    EffectButton& close = CapButton("CloseButton", base, kCloseSize, kCloseAt, kCap, kBase);
    ui.textCloseButton = &CapLabel(close, kCloseSize - Vector2(30, 20), kCloseFont);
    ui.CloseButton = &close;
}
