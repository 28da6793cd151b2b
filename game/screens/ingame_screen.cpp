#include "game/screens/ingame_screen.h"

#include "game/prefabs/effect_prefabs.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "game/prefabs/companion_prefabs.h"
#include "game/screens/screen_parts.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball_guide.h"
#include "match/flow/lang_localizer.h"
#include "screens/ingame/count_down_ui.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/ingame/ingame_praise_popup.h"
#include "screens/ingame/matching_ui.h"
#include "screens/ingame/success_ui.h"
#include "screens/ingame/tutorial_movement.h"

namespace {

using namespace screen_parts;
using engine::Color;
using engine::Vector2;

// The look, in canvas units of the 1080x1920 reference.
constexpr Color kWhite = Color::White();
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kPanel{0.93f, 0.96f, 1.0f, 0.95f};
constexpr Color kAccept{0.25f, 0.75f, 0.35f, 1.0f};
constexpr Color kAcceptCap{0.35f, 0.88f, 0.45f, 1.0f};
constexpr Color kReject{0.56f, 0.6f, 0.66f, 1.0f};
constexpr Color kRejectCap{0.8f, 0.83f, 0.88f, 1.0f};
constexpr Color kCaution{1.0f, 0.55f, 0.1f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.22f, 1.0f};
constexpr Vector2 kTimerAt{0, 820};
// The knock-out count at the top left: a person mark, then "x N" beside it, both inside the 1080-wide screen.
constexpr Vector2 kKillIconAt{-470, 820};
constexpr Vector2 kKillIconSize{80, 80};
constexpr Vector2 kKillCountAt{-300, 820};
// The knock-out pop rises at the left, clear of the praise banner at the right and of the victory ribbon below.
constexpr Vector2 kKillPopAt{-250, 440};
// The praise banner rests at the right, its edge a margin inside the 1080-wide screen.
constexpr Vector2 kPraiseSize{560, 220};
constexpr float kPraiseMargin = 40;
constexpr Vector2 kPraiseAt{540 - kPraiseSize.x / 2 - kPraiseMargin, 560};
constexpr Vector2 kButtonSize{520, 150};
constexpr Vector2 kSmallButtonSize{360, 110};
constexpr Vector2 kCautionSize{90, 90};
constexpr int kBigFont = 120;
constexpr int kTitleFont = 90;
constexpr int kButtonFont = 56;
constexpr int kConfettiPieces = 80;
constexpr Vector2 kTileSize{300, 340};
constexpr int kTileColumns = 3;
// The matching title stands under the rank gauge, the tiles under the title.
constexpr Vector2 kMatchingTitleAt{60, 660};
constexpr Vector2 kMatchingTitleSize{660, 140};
// The victory ribbon stands under the praise banner that the last knock-out brings up, clear of it.
constexpr Vector2 kVictoryAt{0, 240};
// The countdown's words stand above the human, clear of its name label at the middle of the screen.
constexpr Vector2 kCountDownWordAt{0, 420};
constexpr Vector2 kMatchingTilesAt{0, 90};

// A push button with a label on its cap.
EffectButton& LabelButton(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 position,
                          Color base, Color capColor, engine::Text** label = nullptr, Color ink = kWhite) {
    engine::Image& back = Picture(name, parent, size, "rounded_rect", base, position);
    back.raycastTarget = true;
    engine::Image& cap = Picture(name + "Cap", back.transform(), size, "rounded_rect", capColor);
    auto& button = back.gameObject().AddComponent<EffectButton>();
    button.Base = &back;
    button.Cap = &cap;
    cap.transform().SetLocalPosition({0, button.Depth, 0});
    engine::Text& text = ShrinksToFit(Label("Text", cap.transform(), size - Vector2(40, 20), kButtonFont, {0, 0},
                                            engine::TextAnchor::MiddleCenter, InkOn(capColor, ink)));
    if (label)
        *label = &text;
    return button;
}

// A caution marker: a warning sign at the screen edge with an exclamation kept upright.
engine::GameObject& CautionMarker(engine::Transform* parent) {
    engine::RectTransform& rect = Rect("SnowBallGuide", *parent, kCautionSize);
    auto& guide = rect.gameObject().AddComponent<SnowBallGuide>();
    guide.cationImage =
        &Picture("Caution", rect, kCautionSize, "caution", kCaution, {0, 0}, engine::Image::Type::Simple);
    guide.text = &Label("Mark", rect, kCautionSize, 60, {0, -6}, engine::TextAnchor::MiddleCenter, kWhite);
    guide.text->SetText("!");
    rect.SetPosition(engine::Vector3(SnowBallGuide::kParked));
    return rect.gameObject();
}

void BuildRevivePrompt(InGameUI& ui, engine::RectTransform& root) {
    engine::RectTransform& prompt = Rect("ReviveUI", root, {0, 0});
    prompt.Stretch();
    engine::Image& background = Picture("ReviveUIBackground", prompt, {0, 0}, "white", kDim);
    background.rectTransform()->Stretch();
    ui.ReviveUIBackground = &background.gameObject();
    Picture("Panel", prompt, {860, 760}, "panel", kPanel);
    Picture("Lifebuoy", prompt, {200, 200}, "lifebuoy", kCaution, {0, 140}, engine::Image::Type::Simple);
    // The countdown stands inside the panel's top, dark on the light panel whatever the arena shows behind.
    ui.TimeLimitText = &Label("TimeLimitText", prompt, {200, 140}, kBigFont, {0, 300}, engine::TextAnchor::MiddleCenter,
                              screen_parts::kInk);
    engine::Text* accept = nullptr;
    ui.ReviveAcceptButton =
        &LabelButton("ReviveAcceptButton", prompt, kButtonSize, {0, -60}, kAccept, kAcceptCap, &accept);
    ui.TextReviveAcceptButton = accept;
    // The advertisement mark beside the accept text, shown once the free first revive is used.
    Picture("Image", accept->transform().parent() ? *accept->transform().parent() : prompt, {80, 80}, "video", kWhite,
            {-180, 0}, engine::Image::Type::Simple);
    engine::Text* reject = nullptr;
    ui.ReviveRejectButton =
        &LabelButton("ReviveRejectButton", prompt, kSmallButtonSize, {0, -260}, kReject, kRejectCap, &reject, kInk);
    ui.TextReviveRejectButton = reject;
    prompt.gameObject().SetActive(false);
    ui.ReviveUI = &prompt.gameObject();
}

void BuildHalftime(InGameUI& ui, engine::RectTransform& root) {
    engine::RectTransform& panel = Rect("HalftimeUI", root, {0, 0});
    panel.Stretch();
    Picture("Dim", panel, {0, 0}, "white", kDim).rectTransform()->Stretch();
    Picture("Panel", panel, {860, 900}, "panel", kPanel);
    ui.HalftimeTitle = &ShrinksToFit(Label("HalftimeTitle", panel, {800, 140}, kTitleFont, {0, 300}));
    ui.BiggerAcceptButton = &LabelButton("BiggerAcceptButton", panel, kButtonSize, {0, 0}, kAccept, kAcceptCap);
    ui.BiggerRejectButton = &LabelButton("BiggerRejectButton", panel, kSmallButtonSize, {0, -220}, kReject, kRejectCap, nullptr, kInk);
    panel.gameObject().SetActive(false);
    ui.HalftimeUI = &panel.gameObject();

    engine::RectTransform& notice = Rect("HalftimeFloatUI", root, {700, 300}, {0, 560});
    // The notice floats over the arena.
    ui.HalftimeFloatTitleText = &Label("HalftimeFloatTitleText", notice, {700, 100}, kButtonFont, {0, 80},
                                       engine::TextAnchor::MiddleCenter, kWhite);
    Outlined(ShrinksToFit(*ui.HalftimeFloatTitleText));
    ui.HalftimeFloatCountdownText = &Label("HalftimeFloatCountdownText", notice, {200, 160}, kBigFont, {0, -60},
                                           engine::TextAnchor::MiddleCenter, kGold);
    Outlined(*ui.HalftimeFloatCountdownText).effectDistance = kWideTextEdgeDistance;
    notice.gameObject().SetActive(false);
    ui.HalftimeFloatUI = &notice.gameObject();
}

constexpr Color kNameEdge{0, 0, 0, 1};

IngamePraisePopup& BuildPraise(engine::RectTransform& root) {
    engine::RectTransform& banner = Rect("IngamePraisePopup", root, kPraiseSize, kPraiseAt);
    Picture("Back", banner, kPraiseSize, "pill", Color(0.1f, 0.15f, 0.3f, 0.8f));
    auto& praise = banner.gameObject().AddComponent<IngamePraisePopup>();
    praise.status = &Label("Status", banner, {520, 80}, 60, {0, 60}, engine::TextAnchor::MiddleCenter, kWhite);
    praise.playerName = &Label("PlayerName", banner, {520, 60}, 46, {0, 0}, engine::TextAnchor::MiddleCenter, kWhite);
    praise.meter = &Label("Meter", banner, {520, 60}, 46, {0, -60}, engine::TextAnchor::MiddleCenter, kWhite);
    // A long name or status shrinks to stay on the banner; a dark edge keeps the lines readable while the
    // translucent banner fades over the arena.
    for (engine::Text* line : {praise.status.Get(), praise.playerName.Get(), praise.meter.Get()})
        Outlined(ShrinksToFit(*line));
    // The name takes its character's colour, some of them mid-tones: a black edge keeps even those readable.
    Outlined(*praise.playerName).effectColor = kNameEdge;
    return praise;
}

void BuildCountDown(engine::RectTransform& canvas) {
    engine::RectTransform& screen = Rect("CountDownUI", canvas, {0, 0});
    screen.Stretch();
    auto& ui = screen.gameObject().AddComponent<CountDownUI>();
    // Both words stand over the arena: a dark edge keeps them readable on the snow.
    engine::Text& ready =
        Label("ReadyText", screen, {900, 200}, 160, kCountDownWordAt, engine::TextAnchor::MiddleCenter, kWhite);
    Outlined(ready).effectDistance = kWideTextEdgeDistance;
    ui.ReadyText = &ready.transform();
    ui.textReady = &ready;
    engine::Text& go =
        Label("GoText", screen, {900, 200}, 180, kCountDownWordAt, engine::TextAnchor::MiddleCenter, kGold);
    Outlined(go).effectDistance = kWideTextEdgeDistance;
    ui.GoText = &go.gameObject();
    ui.textGo = &go;

    engine::RectTransform& viewer = Rect("TutorialViewer", screen, {500, 300}, {0, -500});
    auto& movement = viewer.gameObject().AddComponent<TutorialMovement>();
    movement.Finger =
        &Picture("Finger", viewer, {110, 110}, "circle", Color(1, 1, 1, 0.8f), {0, 0}, engine::Image::Type::Simple)
             .transform();
    ui.TutorialViewer = &viewer.gameObject();

    engine::RectTransform& popup = Rect("TutorialPopup", screen, {900, 1100});
    Picture("Panel", popup, {900, 1100}, "panel", kPanel);
    Picture("Hand", popup, {260, 260}, "arrow", kCaution, {0, 120}, engine::Image::Type::Simple);
    EffectButton& close = LabelButton("TutorialCloseButton", popup, kSmallButtonSize, {0, -420}, kAccept, kAcceptCap);
    Picture("Close", close.Cap->transform(), {70, 70}, "check", kWhite, {0, 0}, engine::Image::Type::Simple);
    ui.TutorialCloseButton = &close;
    popup.gameObject().SetActive(false);
    ui.TutorialPopup = &popup;
}

void BuildSuccess(engine::RectTransform& canvas) {
    engine::RectTransform& screen = Rect("SuccessUI", canvas, {0, 0});
    screen.Stretch();
    auto& ui = screen.gameObject().AddComponent<SuccessUI>();
    engine::RectTransform& header = Rect("Header", screen, {900, 260}, kVictoryAt);
    ui.HeaderCanvasGroup = &header.gameObject().AddComponent<engine::CanvasGroup>();
    ui.HeaderTransform = &header;
    Picture("Ribbon", header, {900, 260}, "pill", kGold);
    // Dark on the gold ribbon: white on gold does not read.
    engine::Text& victory =
        ShrinksToFit(Label("Victory", header, {860, 220}, kTitleFont, {0, 0}, engine::TextAnchor::MiddleCenter, kInk));
    auto applyVictory = [text = engine::Ref<engine::Text>(&victory)] {
        if (engine::Text* t = text.Get())
            t->SetText(LangLocalizer::Loc("success.victory"));
    };
    applyVictory();
    LangLocalizer::AddActiveChangeListener(victory, applyVictory);

    engine::ParticleSystem& confetti =
        EffectPrefabs::Confetti(screen, kConfettiPieces, 2.0f, 12.0f, kGold, Color(0.4f, 0.8f, 1.0f, 1.0f));
    ui.Confetti = &confetti;
}

// A tile of the matching screen: the rank icon first (the screen fills the first image below the tile), then its
// frame; the character stands in front.
engine::GameObject& MatchingTile(engine::Transform* parent) {
    engine::RectTransform& tile = Rect("MatchingPlayer", *parent, kTileSize);
    Picture("RankIcon", tile, {110, 120}, "white", kWhite, {0, -110}, engine::Image::Type::Simple)
        .SetPreserveAspect(true);
    Picture("Frame", tile, kTileSize, "frame", kPanel);
    return tile.gameObject();
}

engine::GameObject& JoinedLine(engine::Transform* parent) {
    return Outlined(Label("JoinedPlayerName", *parent, {900, 60}, 44, {0, 0}, engine::TextAnchor::MiddleCenter, kWhite))
        .gameObject();
}

void BuildMatching(engine::RectTransform& canvas, engine::GameObject& human) {
    engine::RectTransform& screen = Rect("MatchingUI", canvas, {0, 0});
    screen.Stretch();
    Picture("Dim", screen, {0, 0}, "white", kDim).rectTransform()->Stretch();
    auto& ui = screen.gameObject().AddComponent<MatchingUI>();
    ui.Player = human.GetComponent<BallHolderController>();
    // Between the coin counter at the left and the screen's right edge, under the rank gauge; a long title
    // shrinks rather than running under the counter.
    ui.textMatching = &ShrinksToFit(Label("TextMatching", screen, kMatchingTitleSize, kTitleFont, kMatchingTitleAt,
                                          engine::TextAnchor::MiddleCenter, kWhite));
    Outlined(*ui.textMatching).effectDistance = kWideTextEdgeDistance;
    engine::RectTransform& tiles = Rect("MatchingPlayersBase", screen, {1000, 1000}, kMatchingTilesAt);
    auto& grid = tiles.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize(kTileSize);
    grid.SetSpacing({20, 20});
    grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(kTileColumns);
    grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
    ui.matchingPlayersBase = &tiles;
    ui.matchingPlayerObj = MatchingTile;
    engine::RectTransform& names = Rect("JoinedPlayerNameBase", screen, {900, 500}, {0, -650});
    auto& column = names.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column.SetChildAlignment(engine::TextAnchor::LowerCenter);
    column.SetChildForceExpandHeight(false);
    ui.joinedPlayerNameBase = &names;
    ui.joinedPlayerNameText = JoinedLine;
}

}  // namespace

void BuildInGameScreens(engine::RectTransform& canvas, engine::GameObject& human) {
    engine::RectTransform& root = Rect("InGameUI", canvas, {0, 0});
    root.Stretch();
    root.SetAsFirstSibling();  // under the other screens
    auto& ui = root.gameObject().AddComponent<InGameUI>();
    ui.player = human.GetComponent<BallHolderController>();
    ui.snowBallGuideTemplate = CautionMarker;
    ui.nameAnchorTemplate = CompanionPrefabs::NameLabel;
    ui.directionGuideTemplate = CompanionPrefabs::DirectionArrow;

    engine::RectTransform& timer = Rect("TimerUI", root, {360, 130}, kTimerAt);
    Picture("Back", timer, {360, 130}, "pill", Color(0.1f, 0.15f, 0.3f, 0.7f));
    ui.timerText = &Label("TimerText", timer, {340, 120}, 84, {0, 0}, engine::TextAnchor::MiddleCenter, kWhite);
    ui.timerUI = &timer.gameObject();
    // The count and the knock-out pop stand over the arena, with a dark edge.
    Picture("KillCountIcon", root, kKillIconSize, "person", kGold, kKillIconAt, engine::Image::Type::Simple);
    ui.killCountText =
        &Label("KillCountText", root, {240, 100}, 64, kKillCountAt, engine::TextAnchor::MiddleLeft, kWhite);
    Outlined(*ui.killCountText);
    ui.scaleUpText =
        &Label("ScaleUpText", root, {300, 140}, kBigFont, kKillPopAt, engine::TextAnchor::MiddleCenter, kGold);
    Outlined(*ui.scaleUpText).effectDistance = kWideTextEdgeDistance;
    ui.scaleUpText->gameObject().SetActive(false);
    ui.praisePopup = &BuildPraise(root);
    BuildHalftime(ui, root);
    BuildRevivePrompt(ui, root);

    BuildMatching(canvas, human);
    BuildCountDown(canvas);
    BuildSuccess(canvas);
}
