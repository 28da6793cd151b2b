/*
 * Builds the roulette screen under a canvas: a backdrop, the wheel with its pointer, a start
 * button and the reveal of the reward won. BuildRouletteScreen creates the RouletteUI first, then
 * fills in its pointers to the parts as they are made and gives it two reward tables. Sectors,
 * dividers and stars are not built here; their builders are handed over as functions that take a
 * parent and return the new object. Each reward row carries its odds, its look and a callback,
 * which leads back into the same RouletteUI to grant the reward.
 */
#include "game/screens/roulette_screen.h"

#include <functional>
#include <string>

#include "engine/render/sprites.h"
#include "game/screens/screen_parts.h"
#include "match/actors/ball_holder_controller.h"
#include "progression/roulette/roulette_part.h"
#include "progression/roulette/roulette_ui.h"
#include "screens/rank/star_animation.h"

namespace {

using namespace screen_parts;
using engine::Color;
using engine::Vector2;
using RewardData = RewardFullView::RewardData;

// The look, in canvas units of the 1080x1920 reference: the wheel in the upper half with the pointer on top (the
// drawn sector stops under it), the start button beneath, the reveal over the middle.
constexpr Vector2 kWheelSize{860, 860};
// With a radius of 430 the wheel spans y from -250 to 610, which clears the start button, whose
// top edge is at -560 + 90 = -470.
constexpr Vector2 kWheelPosition{0, 180};
// A sector's texts and icon stand this far out from the centre, towards the rim.
constexpr float kSectorIconRadius = 300;
constexpr float kSectorTextRadius = 190;
constexpr Vector2 kStartButtonSize{480, 180};
constexpr Vector2 kStartButtonPosition{0, -560};
constexpr Vector2 kRevealSize{720, 640};
constexpr Vector2 kRevealPosition{0, 140};
constexpr Vector2 kReSpinPosition{0, -420};
constexpr Vector2 kEndPosition{0, -640};
constexpr Color kBackdrop{0.06f, 0.12f, 0.26f, 0.92f};
constexpr Color kRim{1.0f, 0.86f, 0.4f, 1.0f};
constexpr Color kPanel{0.93f, 0.96f, 1.0f, 0.97f};
constexpr Color kGold{1.0f, 0.78f, 0.22f, 1.0f};
constexpr Color kWhite = Color::White();
constexpr Color kSpinCap{1.0f, 0.62f, 0.2f, 1.0f};
constexpr Color kSpinBase{0.78f, 0.4f, 0.1f, 1.0f};
constexpr Color kAdCap{0.35f, 0.78f, 1.0f, 1.0f};
constexpr Color kAdBase{0.18f, 0.5f, 0.8f, 1.0f};
// Sector colours.
constexpr Color kBlue{0.25f, 0.55f, 0.95f, 1.0f};
constexpr Color kPink{0.95f, 0.4f, 0.6f, 1.0f};
constexpr Color kGreen{0.3f, 0.75f, 0.45f, 1.0f};
constexpr Color kPurple{0.6f, 0.4f, 0.9f, 1.0f};

// A sector's visible piece pivots on the wheel's centre and stands radius out along +y.
engine::RectTransform& OnSpoke(engine::RectTransform& piece, float radius) {
    // The pivot is a fraction of the piece's own height, negative because the wheel's centre lies
    // below its bottom edge. For the icon, 120 high at radius 300, it is -(300 - 60) / 120 = -2:
    // the bottom edge stands two heights, 240 units, out and the middle is at 300. The size must
    // therefore be final and its height not zero before this call; resizing the piece later moves
    // it along the spoke.
    const Vector2 size = piece.sizeDelta();
    piece.SetPivot({0.5f, -(radius - size.y / 2) / size.y});
    piece.SetAnchoredPosition({0, 0});
    return piece;
}

engine::GameObject& SectorTemplate(engine::Transform* parent) {
    engine::RectTransform& root = Rect("RoulettePart", *parent, kWheelSize);
    auto& part = root.gameObject().AddComponent<RoulettePart>();
    engine::Image& sector = Picture("Base", root, kWheelSize, "circle", kWhite, {0, 0}, engine::Image::Type::Filled);
    // The fill starts at twelve o'clock and grows clockwise, so an unrotated sector has its
    // leading edge straight up, in line with the spoke on which the icon and texts are laid out.
    // Changing the origin or direction would part the two. How much is filled is not set here.
    sector.SetFillMethod(engine::Image::FillMethod::Radial360);
    sector.SetFillOrigin(static_cast<int>(engine::Image::Origin360::Top));
    sector.SetFillClockwise(true);
    part.Base = &sector;
    // The icon and the texts hang under the sector's image, so they turn with it to where the sector starts and
    // then on by half its angle, to its middle.
    engine::Transform& slice = sector.transform();
    engine::Image& icon = Picture("Icon", slice, {120, 120}, "white", kWhite, {0, 0}, engine::Image::Type::Simple);
    OnSpoke(*icon.rectTransform(), kSectorIconRadius);
    part.icon = &icon;
    engine::Text& message = Label("Message", slice, {240, 70}, 50);
    OnSpoke(*message.rectTransform(), kSectorTextRadius);
    part.message = &message;
    engine::Text& qualifier = Label("SubText", slice, {240, 80}, 64);
    // The extra 75 is half the message's height plus half this one's, 35 + 40, so the message
    // covers 155 to 225 and this text carries on from 225 to 305. Change the offset along with
    // either height.
    OnSpoke(*qualifier.rectTransform(), kSectorTextRadius + 75);
    part.subText = &qualifier;
    return root.gameObject();
}

engine::GameObject& DividerTemplate(engine::Transform* parent) {
    engine::Image& line =
        Picture("Partition", *parent, {10, kWheelSize.x / 2}, "pill", kRim, {0, 0}, engine::Image::Type::Simple);
    // Pivoting on the bottom edge keeps the inner end at the wheel's centre while the line, one
    // wheel radius long, turns to any angle.
    line.rectTransform()->SetPivot({0.5f, 0});
    line.rectTransform()->SetAnchoredPosition({0, 0});
    return line.gameObject();
}

engine::GameObject& ExpStar(engine::Transform* parent) {
    engine::Image& star = Picture("ExpStar", *parent, {70, 70}, "star", kGold, {0, 0}, engine::Image::Type::Simple);
    star.gameObject().AddComponent<StarAnimation>();
    return star.gameObject();
}

// Text, subText and icon are passed as names, and the icon's sprite is looked up at once, when the
// row is built. Every row shares the same sector builder and white text; only the base colour sets
// the sectors apart.
RewardData Row(float probability, const char* text, const char* subText, const char* icon, Color base,
               std::function<void()> action) {
    RewardData row;
    row.probability = probability;
    row.text = text;
    row.subText = subText;
    row.icon = engine::Sprites::Get(icon);
    row.baseColor = base;
    row.textColor = kWhite;
    row.PartBaseTemplate = SectorTemplate;
    row.action.AddListener(std::move(action));
    return row;
}

// The cap is a child of the base with the same size, raised by the button's Depth, so a strip of
// the base that high shows beneath it as the button's edge. The component has to be added before
// the cap is placed because Depth is read from it. The base is made the raycast target, so presses
// land on the part that stays put under the cap.
template <typename TButton = EffectButton>
TButton& CapButton(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 position, Color capColor,
                   Color baseColor) {
    engine::Image& base = Picture(name, parent, size, "rounded_rect", baseColor, position);
    engine::Image& cap = Picture(name + "Cap", base.transform(), size, "rounded_rect", capColor);
    base.raycastTarget = true;
    auto& button = base.gameObject().AddComponent<TButton>();
    button.Base = &base;
    button.Cap = &cap;
    cap.transform().SetLocalPosition({0, button.Depth, 0});
    return button;
}

RewardFullView& BuildRewardView(engine::RectTransform& screen) {
    engine::RectTransform& root = Rect("RewardFullView", screen, {0, 0});
    root.Stretch();
    auto& view = root.gameObject().AddComponent<RewardFullView>();
    // The light, icon and name hang under this panel and follow its transform, while both buttons
    // hang under the root and stay where they are when the panel moves or scales.
    engine::Image& panel = Picture("RewardViewBase", root, kRevealSize, "panel", kPanel, kRevealPosition);
    view.RewardViewBase = &panel.transform();
    engine::Image& light =
        Picture("RewardViewLight", panel.transform(), {620, 620}, "rays", kGold, {0, 40}, engine::Image::Type::Simple);
    view.RewardViewLight = &light.transform();
    view.RewardViewIcon = &Picture("RewardViewIcon", panel.transform(), {260, 260}, "white", kWhite, {0, 60},
                                   engine::Image::Type::Simple);
    view.RewardViewName = &Label("RewardViewName", panel.transform(), {680, 110}, 72, {0, -220});

    auto& reSpin = CapButton("ReSpinButton", root, kStartButtonSize, kReSpinPosition, kAdCap, kAdBase);
    Picture("Icon", reSpin.Cap->transform(), {90, 90}, "video", kWhite, {-170, 0}, engine::Image::Type::Simple);
    // The label is shifted right to leave room for the video icon: the icon covers x from -215 to
    // -125 and the label -120 to 200, both within the cap's 240 either side.
    view.textReSpinButton =
        &Label("Label", reSpin.Cap->transform(), {320, 140}, 54, {40, 0}, engine::TextAnchor::MiddleCenter,
               InkOn(reSpin.Cap->color()));
    view.ReSpinButton = &reSpin;
    auto& end = CapButton("EndButton", root, {360, 120}, kEndPosition, kCap, kBase);
    view.textNoThanksButton = &Label("Label", end.Cap->transform(), {340, 110}, 48);
    view.EndButton = &end;
    view.ExpStarTemplate = ExpStar;
    return view;
}

}  // namespace

void BuildRouletteScreen(engine::RectTransform& canvas, engine::GameObject& player) {
    engine::RectTransform& screen = Rect("RouletteUI", canvas, {0, 0});
    screen.Stretch();
    auto& ui = screen.gameObject().AddComponent<RouletteUI>();
    // The controller is looked up once, on the player object itself, so it has to be attached
    // before this screen is built.
    ui.player = player.GetComponent<BallHolderController>();

    engine::RectTransform& backdrop = Rect("Backdrop", screen, {0, 0});
    backdrop.Stretch();
    backdrop.gameObject().AddComponent<engine::Image>().SetColor(kBackdrop);  // a plain quad over the title

    // The disc is 60 units wider than the wheel and shares its centre, which leaves a ring 30
    // units wide showing around it.
    Picture("Rim", screen, kWheelSize + Vector2(60, 60), "circle", kRim, kWheelPosition, engine::Image::Type::Simple);
    ui.rouletteRotaterBase = &Rect("RouletteRotaterBase", screen, kWheelSize, kWheelPosition);
    ui.roulettePartitionTemplate = DividerTemplate;
    // The pointer's middle is at 180 + 430 + 30 = 640, on the rim's outer edge; at 150 high it
    // reaches down to 565, 45 units into the wheel.
    engine::Image& pointer = Picture("Pointer", screen, {110, 150}, "needle", kWhite,
                                     kWheelPosition + Vector2(0, kWheelSize.y / 2 + 30), engine::Image::Type::Simple);
    (void)pointer;

    auto& start = CapButton("StartSpinButton", screen, kStartButtonSize, kStartButtonPosition, kSpinCap, kSpinBase);
    ui.textStartSpinButton =
        &Label("Label", start.Cap->transform(), {440, 160}, 70, {0, 0}, engine::TextAnchor::MiddleCenter,
               InkOn(start.Cap->color()));
    ui.StartSpinButton = &start;

    RewardFullView& view = BuildRewardView(screen);
    ui.rewardFullView = &view;

    // The rewards: extra experience (a multiple of the last match's) or a spare life for the next match.
    engine::Ref<RouletteUI> self(&ui);
    // Calling exp(3) grants nothing yet; it returns a callback that holds its own copy of the
    // multiplier and of the reference, so it stays usable after this function returns. When it
    // runs and the screen is gone, Get() gives null and the reward is skipped.
    auto exp = [self](float multiplier) {
        return [self, multiplier] {
            if (RouletteUI* live = self.Get())
                live->RewardOfAddExp(multiplier);
        };
    };
    auto life = [self] {
        if (RouletteUI* live = self.Get())
            live->RewardOfAddLife();
    };
    // This table differs from the one below in its additional x5 sector, at 0.1, taken from the
    // share of x2. The probabilities in each table add up to 1, here 0.4 + 0.3 + 0.2 + 0.1; keep
    // that when changing a row.
    ui.rewardsForTest = {
        Row(0.4f, "common.exp", "roulette.reward.x2", "star", kBlue, exp(2)),
        Row(0.3f, "common.lifesaver", "", "lifebuoy", kPink, life),
        Row(0.2f, "common.exp", "roulette.reward.x3", "star", kGreen, exp(3)),
        Row(0.1f, "common.exp", "roulette.reward.x5", "crown", kPurple, exp(5)),
    };
    ui.rewards = {
        Row(0.5f, "common.exp", "roulette.reward.x2", "star", kBlue, exp(2)),
        Row(0.3f, "common.lifesaver", "", "lifebuoy", kPink, life),
        Row(0.2f, "common.exp", "roulette.reward.x3", "star", kGreen, exp(3)),
    };
}
