#include "game/screens/result_screen.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprites.h"
#include "engine/render/vector_shapes.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/shadow.h"
#include "game/screens/screen_parts.h"
#include "match/actors/ball_holder_controller.h"
#include "progression/lottery/lottery_meter.h"
#include "progression/lottery/lottery_meter_window.h"
#include "progression/roulette/reward_full_view.h"
#include "screens/rank/star_animation.h"
#include "screens/result/order.h"
#include "screens/result/result_ui.h"
#include "screens/result/skin_get_ui.h"

namespace {

using namespace screen_parts;
using engine::Color;
using engine::Vector2;

// The look, in canvas units of the 1080x1920 reference. The old layout: the place header at the top under the
// rank gauge, the finishing order beneath it, the match's experience and knock-outs, then the buttons.
constexpr Vector2 kHeaderSize{640, 150};
constexpr Vector2 kHeaderAt{0, 610};
constexpr int kHeaderFont = 100;
constexpr Vector2 kListSize{900, 860};
constexpr Vector2 kListAt{0, 40};
constexpr float kRowSpacing = 6;
constexpr Vector2 kRowSize{900, 70};
constexpr int kRowFont = 40;
constexpr Vector2 kPlaceAt{-370, 0};
constexpr Vector2 kPlaceBadgeSize{136, 56};
constexpr Vector2 kKillerAt{0, 505};
constexpr Vector2 kExpAt{-130, -400};
constexpr Vector2 kKillsAt{230, -400};
constexpr int kExpFont = 72;
constexpr Vector2 kRewardButtonSize{640, 160};
constexpr Vector2 kRewardButtonAt{0, -600};
constexpr Vector2 kContinueSize{460, 130};
constexpr Vector2 kContinueAt{0, -800};
// The new layout: the place picture and win text over the middle, the rank image beside the gauge.
constexpr Vector2 kPictureSize{420, 420};
constexpr Vector2 kPictureAt{0, 470};
constexpr Vector2 kWinTextAt{0, 230};
constexpr Vector2 kRankImageSize{150, 160};
constexpr Vector2 kRankImageAt{300, 170};
// The kill-camera layout leaves the middle to the camera: a band at the bottom only.
constexpr Vector2 kBandSize{1080, 420};
constexpr Vector2 kBandAt{0, -560};
// The reward view over the middle.
constexpr Vector2 kRevealSize{720, 640};
constexpr Vector2 kRevealAt{0, 140};
// The lottery: the window's root, the meter's centre in it, the arrow under the meter, the buttons.
constexpr Vector2 kLotteryAt{0, -420};
constexpr Vector2 kMeterAt{0, 60};
constexpr float kMeterDiameter = 800;
constexpr Vector2 kArrowSize{70, 90};
constexpr float kArrowY = -20;
constexpr Vector2 kLotteryButtonSize{560, 140};
constexpr Vector2 kLotteryButtonAt{0, -110};
constexpr Vector2 kNextSize{420, 90};
// The after-win skin gauge: the prize in a frame over its glow, the gauge bar beneath with its percentage, then the
// claim and next buttons. The prize's model is drawn kPrizeScale canvas units per model unit.
constexpr Vector2 kPrizeFrameSize{520, 560};
constexpr Vector2 kPrizeAt{0, 260};
constexpr float kPrizeScale = 130;
constexpr Vector2 kPrizeStandAt{0, -150};
constexpr Vector2 kAppealSize{900, 900};
constexpr Vector2 kPrizeHeaderAt{0, 720};
constexpr Vector2 kPrizeBarSize{640, 70};
constexpr Vector2 kPrizeBarAt{0, -110};
constexpr Vector2 kClaimSize{560, 160};
constexpr Vector2 kClaimAt{0, -380};
constexpr Vector2 kGiveUpAt{0, -620};
constexpr Color kPrizeFrame{0.2f, 0.3f, 0.5f, 0.9f};
constexpr Color kPrizeMask{0.06f, 0.1f, 0.2f, 0.94f};
// The gauge's unfilled share is pale like its gold fill, so the dark percentage over both reads on either.
constexpr Color kPrizeBarBack{0.86f, 0.89f, 0.95f, 1.0f};
// The skins won through the gauge instead of their achievements: long-haul records a first-place streak makes
// reachable sooner.
const std::vector<std::string> kGaugePrizes = {"KillTotal300", "run10000m", "BlowDistanceTotal10000", "x4Snowball"};

constexpr Color kDim{0.04f, 0.08f, 0.18f, 0.72f};
// The result's own backdrop is lighter: the rank gauge under it, which the experience stars fly into, stays readable.
constexpr Color kResultDim{0.04f, 0.08f, 0.18f, 0.5f};
constexpr Color kWhite = Color::White();
constexpr Color kGold{1.0f, 0.78f, 0.22f, 1.0f};
constexpr Color kSilver{0.78f, 0.82f, 0.88f, 1.0f};
constexpr Color kBronze{0.85f, 0.52f, 0.28f, 1.0f};
constexpr Color kOther{0.55f, 0.65f, 0.8f, 1.0f};
constexpr Color kRowInk{0.12f, 0.18f, 0.3f, 1.0f};
constexpr Color kRewardCap{1.0f, 0.62f, 0.2f, 1.0f};
constexpr Color kRewardBase{0.78f, 0.4f, 0.1f, 1.0f};
constexpr Color kLifeCap{0.95f, 0.45f, 0.55f, 1.0f};
constexpr Color kLifeBase{0.7f, 0.25f, 0.35f, 1.0f};
constexpr Color kAdCap{0.35f, 0.78f, 1.0f, 1.0f};
constexpr Color kAdBase{0.18f, 0.5f, 0.8f, 1.0f};
constexpr Color kContinueCap{0.4f, 0.82f, 0.45f, 1.0f};
constexpr Color kContinueBase{0.2f, 0.55f, 0.28f, 1.0f};
constexpr Color kPanel{0.93f, 0.96f, 1.0f, 0.97f};

// The places' colours: gold, silver, bronze, then one for every later place.
const std::vector<Color> kOrderColors = {kGold, kSilver, kBronze, kOther};

// The multiplier slots from the right end of the half circle: their share (degrees), rate and colours. The rates
// are dark ink on the light slot colours, with a pale edge of the slot's own hue.
struct Slot {
    float range;
    int rate;
    Color background;
    Color outline;
};
constexpr Color kSlotBlue{0.3f, 0.55f, 0.95f, 1};
constexpr Color kSlotGreen{0.3f, 0.75f, 0.45f, 1};
constexpr Color kSlotGold{1.0f, 0.72f, 0.2f, 1};
constexpr Color kSlotBlueEdge{0.8f, 0.88f, 1.0f, 0.9f};
constexpr Color kSlotGreenEdge{0.82f, 0.97f, 0.86f, 0.9f};
constexpr Color kSlotGoldEdge{1.0f, 0.95f, 0.78f, 0.9f};
const std::vector<Slot> kSlots = {
    {50, 2, kSlotBlue, kSlotBlueEdge},   {35, 3, kSlotGreen, kSlotGreenEdge}, {10, 5, kSlotGold, kSlotGoldEdge},
    {35, 3, kSlotGreen, kSlotGreenEdge}, {50, 2, kSlotBlue, kSlotBlueEdge},
};

// A sprite this screen draws itself, made once per process.
const engine::Sprite* OwnSprite(const std::string& name, int size, const engine::Vector4& border,
                                std::function<void(engine::ShapeCanvas&)> draw) {
    if (const engine::Sprite* made = engine::Sprites::Find(name))
        return made;
    const engine::Sprite* sprite = engine::Sprites::Register(name, size, size, border, std::move(draw));
    return sprite ? sprite : engine::Sprites::White();
}

// A row's base: a soft panel for the opponents, a gold-framed warm one for the human.
const engine::Sprite* RowSprite(bool human) {
    const Color fill = human ? Color{1.0f, 0.95f, 0.78f, 0.98f} : Color{0.92f, 0.95f, 1.0f, 0.9f};
    return OwnSprite(
        human ? "result_row_player" : "result_row_enemy", 64, engine::Vector4(22),
        [fill, human](engine::ShapeCanvas& c) {
            const engine::Vector2 m{32, 32};
            c.Fill(
                [&](const engine::Vector2& p) {
                    return engine::sdf::Box(p, m, {31, 31}, 18);
                },
                human ? kGold : fill);
            if (human) {
                c.Fill([&](const engine::Vector2& p) { return engine::sdf::Box(p, m, {26, 26}, 14); }, fill);
            }
        });
}

// The upper half of a ring, its centre at the middle of the lower edge, for the meter's slots.
const engine::Sprite* HalfRing() {
    return OwnSprite("lottery_half_ring", 128, engine::Vector4(0), [](engine::ShapeCanvas& c) {
        const engine::Vector2 centre{64, 0};
        c.Fill(
            [&](const engine::Vector2& p) {
                return engine::sdf::Subtract(engine::sdf::Circle(p, centre, 62), engine::sdf::Circle(p, centre, 24));
            },
            kWhite);
    });
}

template <typename TButton = EffectButton>
TButton& CapButton(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 position, Color cap,
                   Color base) {
    engine::Image& baseImage = Picture(name, parent, size, "rounded_rect", base, position);
    engine::Image& capImage = Picture(name + "Cap", baseImage.transform(), size, "rounded_rect", cap);
    baseImage.raycastTarget = true;
    auto& button = baseImage.gameObject().AddComponent<TButton>();
    button.Base = &baseImage;
    button.Cap = &capImage;
    capImage.transform().SetLocalPosition({0, button.Depth, 0});
    return button;
}

engine::Text& ButtonLabel(EffectButton& button, Vector2 size, int font, Vector2 at = {0, 0}) {
    engine::Text& label = Label("Label", button.Cap->transform(), size, font, at, engine::TextAnchor::MiddleCenter,
                                InkOn(button.Cap->color()));
    label.SetResizeTextForBestFit(true);
    return label;
}

engine::GameObject& OrderRow(engine::Transform* parent) {
    engine::RectTransform& root = Rect("Order", *parent, kRowSize);
    auto& row = root.gameObject().AddComponent<Order>();
    row.BaseImageForPlayer = RowSprite(true);
    row.BaseImageForEnemy = RowSprite(false);
    row.Base = &Picture("Base", root, kRowSize, "white", kWhite);
    // The place stands on a dark badge at the row's left: gold, silver and bronze for the first three, white
    // beyond, all of them readable on it whatever the row's own colour.
    Picture("PlaceBadge", root, kPlaceBadgeSize, "pill", kRowInk, kPlaceAt);
    row.orderText = &Label("Order", root, {130, 60}, kRowFont, kPlaceAt, engine::TextAnchor::MiddleCenter, kWhite);
    engine::Image& icon = Picture("RankIcon", root, {62, 66}, "white", kWhite, {-265, 0}, engine::Image::Type::Simple);
    icon.SetPreserveAspect(true);
    row.rankIcon = &icon;
    row.mythicRank =
        &Label("MythicRank", icon.transform(), {70, 30}, 24, {0, -22}, engine::TextAnchor::MiddleCenter, kWhite);
    row.playerName = &Label("PlayerName", root, {440, 60}, kRowFont, {0, 0}, engine::TextAnchor::MiddleLeft, kRowInk);
    row.expText = &Label("Exp", root, {150, 60}, kRowFont, {360, 0}, engine::TextAnchor::MiddleRight, kRowInk);
    return root.gameObject();
}

engine::GameObject& ExpStar(engine::Transform* parent) {
    engine::Image& star = Picture("ExpStar", *parent, {70, 70}, "star", kGold, {0, 0}, engine::Image::Type::Simple);
    star.gameObject().AddComponent<StarAnimation>();
    return star.gameObject();
}

void BuildOldLayout(ResultUI& ui, engine::RectTransform& screen) {
    engine::RectTransform& old = Rect("OldUI", screen, {0, 0});
    old.Stretch();
    ui.OldUI = &old.gameObject();

    engine::RectTransform& top = Rect("UIforTop", old, {0, 0});
    top.Stretch();
    ui.UIforTop = &top.gameObject();
    engine::Image& header = Picture("OrderHeaderBase", top, kHeaderSize, "panel", kGold, kHeaderAt);
    ui.OrderHeaderBase = &header;
    ui.HeaderImageTop3 = engine::Sprites::Get("panel");
    ui.HeaderImageUnder4 = engine::Sprites::Get("pill");
    // Dark on every place's colour, from gold to the pale blue of the later places.
    ui.OrderHeaderText = &Label("OrderHeaderText", header.transform(), kHeaderSize, kHeaderFont, {0, 0},
                                engine::TextAnchor::MiddleCenter, kRowInk);
    engine::RectTransform& list = Rect("OrderList", top, kListSize, kListAt);
    LineOfFixedChildren<engine::VerticalLayoutGroup>(list, kRowSpacing, engine::TextAnchor::UpperCenter);
    ui.orderListBase = &list;
    ui.orderItemTemplate = OrderRow;
    ui.orderColor = kOrderColors;

    engine::RectTransform& band = Rect("UIforUnder2", old, kBandSize, kBandAt);
    Picture("Band", band, kBandSize, "gradient_vertical", kDim);
    ui.UIforUnder2 = &band.gameObject();

    // Shown in both layouts: the attacker, the experience and the knock-outs.
    ui.PlayerKillerName =
        &Label("PlayerKillerName", old, {900, 70}, 50, kKillerAt, engine::TextAnchor::MiddleCenter, kWhite);
    Outlined(*ui.PlayerKillerName);
    Picture("ExpIcon", old, {90, 90}, "star", kGold, kExpAt + Vector2(-220, 0), engine::Image::Type::Simple);
    ui.ExpText = &Label("ExpText", old, {300, 100}, kExpFont, kExpAt, engine::TextAnchor::MiddleLeft, kWhite);
    Outlined(*ui.ExpText);
    Picture("KillIcon", old, {90, 90}, "snowflake", kWhite, kKillsAt + Vector2(-170, 0), engine::Image::Type::Simple);
    ui.KillCount = &Label("KillCount", old, {220, 100}, kExpFont, kKillsAt, engine::TextAnchor::MiddleLeft, kWhite);
    Outlined(*ui.KillCount);

    auto& roulette =
        CapButton("RewardRouletteButton", old, kRewardButtonSize, kRewardButtonAt, kRewardCap, kRewardBase);
    engine::Image& mini = Picture("RouletteIcon", roulette.Cap->transform(), {110, 110}, "circle", kWhite, {-230, 0},
                                  engine::Image::Type::Simple);
    ui.RouletteButotnIcon = &mini.transform();
    ui.RouletteButtonNeedleIcon = &Picture("NeedleIcon", roulette.Cap->transform(), {36, 48}, "needle", kRowInk,
                                           {-230, 62}, engine::Image::Type::Simple)
                                       .transform();
    ui.RouletteButtonVideoIcon = &Picture("VideoIcon", roulette.Cap->transform(), {70, 70}, "video", kWhite, {250, 0},
                                          engine::Image::Type::Simple)
                                      .transform();
    ui.textFreeRouletteButton = &ButtonLabel(roulette, {380, 120}, 56, {10, 0});
    ui.RewardRouletteButton = &roulette;

    auto& life = CapButton("RewardGetLifeSaverButton", old, kRewardButtonSize, kRewardButtonAt, kLifeCap, kLifeBase);
    Picture("LifeIcon", life.Cap->transform(), {110, 110}, "lifebuoy", kWhite, {-230, 0}, engine::Image::Type::Simple);
    Picture("VideoIcon", life.Cap->transform(), {70, 70}, "video", kWhite, {250, 0}, engine::Image::Type::Simple);
    ui.textRewardLifeSaverButton = &ButtonLabel(life, {380, 120}, 52, {10, 0});
    ui.RewardGetLifeSaverButton = &life;

    auto& next = CapButton("ContinueButton", old, kContinueSize, kContinueAt, kContinueCap, kContinueBase);
    ui.textContinueButton = &ButtonLabel(next, {420, 110}, 60);
    ui.ContinueButton = &next;
}

LotteryMeterWindow& BuildLottery(engine::RectTransform& parent) {
    engine::RectTransform& root = Rect("LotteryMeterWindow", parent, {1080, 900}, kLotteryAt);
    auto& window = root.gameObject().AddComponent<LotteryMeterWindow>();

    engine::RectTransform& area = Rect("MeterArea", root, {1080, 600}, kMeterAt);
    auto& group = area.gameObject().AddComponent<engine::CanvasGroup>();
    window.LotteryMeterCanvasGroup = &group;
    engine::RectTransform& meterRoot = Rect("LotteryMeter", area, {kMeterDiameter, kMeterDiameter / 2});
    auto& meter = meterRoot.gameObject().AddComponent<LotteryMeter>();
    float from = 0;
    for (size_t i = 0; i < kSlots.size(); ++i) {
        const Slot& slot = kSlots[i];
        meter.slotInfoList.push_back({slot.range, slot.rate, slot.background, slot.outline});
        engine::Image& background =
            Picture("SlotBackground" + std::to_string(i), meterRoot, {kMeterDiameter, kMeterDiameter}, "white", kWhite,
                    {0, 0}, engine::Image::Type::Filled);
        background.SetSprite(HalfRing());
        background.rectTransform()->SetPivot({0.5f, 0});
        background.SetFillMethod(engine::Image::FillMethod::Radial180);
        background.SetFillOrigin(static_cast<int>(engine::Image::Origin180::Bottom));
        background.SetFillClockwise(true);
        meter._slotBackgroundList.emplace_back(&background);
    }
    for (size_t i = 0; i < kSlots.size(); ++i) {
        engine::RectTransform& holder = Rect("Slot" + std::to_string(i), meterRoot, {160, 90});
        auto& item = holder.gameObject().AddComponent<LotterySlotItem>();
        engine::Text& rate = Label("Rate", holder, {160, 90}, 64, {0, 0}, engine::TextAnchor::MiddleCenter, kInk);
        item.rateText = &rate;
        item.outLine = &rate.gameObject().AddComponent<engine::Outline>();
        item.outLine->effectDistance = {3, -3};
        // The arrow below selects the slot whose arc stands over it: x = amplitude x cos(angle from the right).
        const float to = from + kSlots[i].range;
        item.minRange = LotteryMeter::SwingAmplitude * std::cos(to * engine::math::kDeg2Rad);
        item.maxRange = LotteryMeter::SwingAmplitude * std::cos(from * engine::math::kDeg2Rad);
        from = to;
        meter._slotItemList.emplace_back(&item);
    }
    engine::Image& arrow =
        Picture("Arrow", area, kArrowSize, "triangle", kWhite, {0, kArrowY}, engine::Image::Type::Simple);
    meter.arrowTrans = arrow.rectTransform();
    window.meter = &meter;
    // The reward button shows what stopping the arrow now would pay.
    auto& reward = CapButton("LotteryRewardButton", root, kLotteryButtonSize, kLotteryButtonAt, kAdCap, kAdBase);
    Picture("VideoIcon", reward.Cap->transform(), {80, 80}, "video", kWhite, {-190, 0}, engine::Image::Type::Simple);
    Picture("ExpIcon", reward.Cap->transform(), {70, 70}, "star", kGold, {-90, 0}, engine::Image::Type::Simple);
    window.ratedResultAmountText = &Label("RatedAmount", reward.Cap->transform(), {260, 110}, 70, {80, 0},
                                          engine::TextAnchor::MiddleLeft, InkOn(reward.Cap->color()));
    window.rewardButton = &reward;
    auto& next = CapButton("LotteryNextButton", root, kNextSize, LotteryMeterWindow::NextButtonWithMeter, kContinueCap,
                           kContinueBase);
    window.rewardIcon =
        &Picture("ExpIcon", next.Cap->transform(), {60, 60}, "star", kGold, {-90, 0}, engine::Image::Type::Simple);
    window.nextButtonText =
        &Label("Amount", next.Cap->transform(), {200, 80}, 54, {30, 0}, engine::TextAnchor::MiddleLeft, kWhite);
    window.nextButton = &next;
    window.ExpStarTemplate = ExpStar;
    root.gameObject().SetActive(false);
    return window;
}

void BuildNewLayout(ResultUI& ui, engine::RectTransform& screen) {
    engine::RectTransform& root = Rect("NewUI", screen, {0, 0});
    root.Stretch();
    ui.NewUI = &root.gameObject();
    engine::Image& picture =
        Picture("HeaderImage", root, kPictureSize, "trophy", kGold, kPictureAt, engine::Image::Type::Simple);
    ui.HeaderImage = &picture;
    ui.HeaderSpriteList = {
        engine::Sprites::Get("crown"),     engine::Sprites::Get("trophy"),    engine::Sprites::Get("trophy"),
        engine::Sprites::Get("star"),      engine::Sprites::Get("star"),      engine::Sprites::Get("star"),
        engine::Sprites::Get("snowflake"), engine::Sprites::Get("snowflake"), engine::Sprites::Get("snowflake")};
    ui.WinText = &Label("WinText", root, {1000, 110}, 64, kWinTextAt, engine::TextAnchor::MiddleCenter, kWhite);
    ui.WinText->SetSupportRichText(true);
    Outlined(*ui.WinText);
    engine::Image& rank =
        Picture("RankImage", root, kRankImageSize, "white", kWhite, kRankImageAt, engine::Image::Type::Simple);
    rank.SetPreserveAspect(true);
    ui.RankImage = &rank;
    ui.textMythicRank =
        &Label("MythicRank", rank.transform(), {120, 50}, 40, {0, -50}, engine::TextAnchor::MiddleCenter, kWhite);

    auto& roulette =
        CapButton("RewardRouletteButtonNew", root, kRewardButtonSize, kRewardButtonAt, kRewardCap, kRewardBase);
    Picture("VideoIcon", roulette.Cap->transform(), {70, 70}, "video", kWhite, {-240, 0}, engine::Image::Type::Simple);
    ui.textFreeRouletteButtonNew = &ButtonLabel(roulette, {420, 120}, 56, {20, 0});
    ui.RewardRouletteButtonNew = &roulette;
    auto& next = CapButton("ContinueButtonNew", root, kContinueSize, kContinueAt, kContinueCap, kContinueBase);
    ui.textContinueButtonNew = &ButtonLabel(next, {420, 110}, 60);
    ui.ContinueButtonNew = &next;
    ui.LotteryMeterWindow = &BuildLottery(root);
    root.gameObject().SetActive(false);
}

RewardFullView& BuildRewardView(ResultUI& ui, engine::RectTransform& screen) {
    engine::RectTransform& root = Rect("RewardFullView", screen, {0, 0});
    root.Stretch();
    auto& view = root.gameObject().AddComponent<RewardFullView>();
    engine::Image& panel = Picture("RewardViewBase", root, kRevealSize, "panel", kPanel, kRevealAt);
    view.RewardViewBase = &panel.transform();
    view.RewardViewLight =
        &Picture("RewardViewLight", panel.transform(), {620, 620}, "rays", kGold, {0, 40}, engine::Image::Type::Simple)
             .transform();
    view.RewardViewIcon = &Picture("RewardViewIcon", panel.transform(), {260, 260}, "white", kWhite, {0, 60},
                                   engine::Image::Type::Simple);
    view.RewardViewName = &Label("RewardViewName", panel.transform(), {680, 110}, 72, {0, -220});
    auto& again = CapButton("ReSpinButton", root, {480, 160}, {0, -420}, kAdCap, kAdBase);
    Picture("Icon", again.Cap->transform(), {90, 90}, "video", kWhite, {-170, 0}, engine::Image::Type::Simple);
    view.textReSpinButton = &ButtonLabel(again, {320, 140}, 54, {40, 0});
    view.ReSpinButton = &again;
    auto& end = CapButton("EndButton", root, {360, 120}, {0, -640}, kCap, kBase);
    view.textNoThanksButton = &Label("Label", end.Cap->transform(), {340, 110}, 48);
    view.EndButton = &end;
    view.ExpStarTemplate = ExpStar;
    // The double-experience reward: the reveal grants a second helping of the match's experience.
    ui.reward.text = "common.exp";
    ui.reward.subText = "roulette.reward.x2";
    ui.reward.icon = engine::Sprites::Get("star");
    ui.reward.baseColor = kGold;
    engine::Ref<RewardFullView> self(&view);
    ui.reward.action.AddListener([self] {
        if (RewardFullView* live = self.Get())
            live->RewardOfAddExp(2);
    });
    root.gameObject().SetActive(false);
    return view;
}

void BuildSkinGetUI(engine::RectTransform& canvas) {
    engine::RectTransform& root = Rect("SkinGetUI", canvas, {0, 0});
    root.Stretch();
    auto& ui = root.gameObject().AddComponent<SkinGetUI>();
    engine::RectTransform& dim = Rect("Backdrop", root, {0, 0});
    dim.Stretch();
    dim.gameObject().AddComponent<engine::Image>().SetColor(kDim);
    // Shrinks from its own size only when the language's words are too long, not to best fit's small default.
    ui.HeaderText = &ShrinksToFit(
        Label("HeaderText", root, {1000, 140}, 96, kPrizeHeaderAt, engine::TextAnchor::MiddleCenter, kGold));
    Outlined(*ui.HeaderText);
    ui.BackgroundAppeal =
        &Picture("BackgroundAppeal", root, kAppealSize, "rays", kGold, kPrizeAt, engine::Image::Type::Simple);

    engine::Image& frame = Picture("SkinImage", root, kPrizeFrameSize, "rounded_rect", kPrizeFrame, kPrizeAt);
    ui.SkinImage = &frame.transform();
    engine::RectTransform& holder = Rect("SkinParent", frame.transform(), {0, 0}, kPrizeStandAt);
    holder.SetLocalScale(engine::Vector3(kPrizeScale));
    Rect("Stand", holder, {0, 0});  // the holder's first child, kept when the prize changes
    ui.SkinParent = &holder;
    // The hidden share of the picture, from the top down.
    engine::RectTransform& maskFrame = Rect("SkinMaskFrame", frame.transform(), kPrizeFrameSize);
    engine::Image& mask = Picture("SkinMask", maskFrame, kPrizeFrameSize, "rounded_rect", kPrizeMask, {0, 0},
                                  engine::Image::Type::Filled);
    mask.SetFillMethod(engine::Image::FillMethod::Vertical);
    mask.SetFillOrigin(static_cast<int>(engine::Image::OriginVertical::Top));
    ui.SkinMask = &mask;

    // The gauge bar: a gold bar whose unfilled share the second mask covers from the right.
    engine::RectTransform& bar = Rect("GaugeBar", root, kPrizeBarSize, kPrizeBarAt);
    Picture("GaugeFill", bar, kPrizeBarSize, "pill", kGold);
    engine::Image& barMask =
        Picture("SkinMask2", bar, kPrizeBarSize, "pill", kPrizeBarBack, {0, 0}, engine::Image::Type::Filled);
    barMask.SetFillMethod(engine::Image::FillMethod::Horizontal);
    barMask.SetFillOrigin(static_cast<int>(engine::Image::OriginHorizontal::Right));
    ui.SkinMask2 = &barMask;
    ui.PercentText = &Label("PercentText", root, {300, 70}, 54, kPrizeBarAt, engine::TextAnchor::MiddleCenter, kRowInk);

    auto& claim = CapButton("RewardGetButton", root, kClaimSize, kClaimAt, kAdCap, kAdBase);
    Picture("VideoIcon", claim.Cap->transform(), {80, 80}, "video", kWhite, {-200, 0}, engine::Image::Type::Simple);
    ui.GetButtonText = &ButtonLabel(claim, {360, 130}, 60, {40, 0});
    ui.RewardGetButton = &claim;
    auto& next = CapButton("NextButton", root, kContinueSize, kGiveUpAt, kContinueCap, kContinueBase);
    ui.NextButtonText = &ButtonLabel(next, {420, 110}, 60);
    ui.NextButton = &next;
    ui.SelectSkinNameList = kGaugePrizes;
}

}  // namespace

void BuildResultScreen(engine::RectTransform& canvas, engine::GameObject& human) {
    engine::RectTransform& screen = Rect(ResultUI::ObjectName, canvas, {0, 0});
    screen.Stretch();
    auto& ui = screen.gameObject().AddComponent<ResultUI>();
    ui.player = human.GetComponent<BallHolderController>();
    engine::RectTransform& dim = Rect("Backdrop", screen, {0, 0});
    dim.Stretch();
    dim.gameObject().AddComponent<engine::Image>().SetColor(kResultDim);  // a plain quad over the arena

    BuildOldLayout(ui, screen);
    BuildNewLayout(ui, screen);
    ui.rewardFullView = &BuildRewardView(ui, screen);
    ui.ExpStarTemplate = ExpStar;
    // Beside the result screen, not under it: the result hides itself while the gauge is open.
    BuildSkinGetUI(canvas);
}
