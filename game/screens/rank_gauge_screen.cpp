/*
 * Builds the rank display's widgets and hands them to the components that drive them; nothing here
 * computes a rank or animates a bar. One helper makes a complete layout and returns pointers to
 * its changing pieces, and it runs twice, so the old and new layouts share one structure and
 * differ in size and placement. The gauge component then receives both sets of pointers, the
 * preview, the long-term target, the award bar and the confetti. The rank icon list is built
 * separately, on an object of its own.
 */
#include "game/screens/rank_gauge_screen.h"

#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/sprites.h"
#include "game/prefabs/effect_prefabs.h"
#include "game/screens/screen_parts.h"
#include "match/progress/first_place_counter.h"
#include "screens/rank/rank_gauge.h"
#include "screens/rank/rank_icons.h"

namespace {

using namespace screen_parts;
using engine::Vector2;

// The gauge's look, in canvas units of the 1080x1920 reference: it stands at the top of the screen.
constexpr Vector2 kGaugePosition{0, 800};
constexpr Vector2 kOldSize{600, 130};
constexpr Vector2 kNewSize{460, 170};
constexpr Vector2 kIconFrameSize{130, 130};
constexpr Vector2 kIconSize{112, 122};
// The old layout's track only; the new layout passes its own 300x44.
constexpr Vector2 kTrackSize{420, 52};
// The bar is drawn this far right of its track: the gauge places its fill there when it starts.
constexpr Vector2 kBarOffset{64, -0.5f};
// The three labels tile this width exactly: the current value covers x -150 to -20, the slash -20
// to 20 and the required value 20 to 150. Change a label's width or offset and the others must
// follow.
constexpr Vector2 kNumbersSize{300, 52};
constexpr int kNumbersFont = 38;
constexpr engine::Color kTrack{0.12f, 0.18f, 0.3f, 0.85f};
constexpr engine::Color kFill{1.0f, 0.78f, 0.22f, 1.0f};
constexpr engine::Color kWhite = engine::Color::White();
constexpr engine::Color kPanel{0.93f, 0.96f, 1.0f, 0.9f};
// The first-place count stands at the left, under the title's corner button; the new layout hides it.
constexpr Vector2 kFirstPlaceSize{190, 110};
constexpr Vector2 kFirstPlacePosition{-400, 665};
constexpr int kFirstPlaceFont = 52;
// Confetti: a burst of pieces from the gauge, falling away.
constexpr int kConfettiPieces = 40;

// One layout's five display pieces.
struct Display {
    // Borrowed pointers: the widgets belong to the scene, and this struct only carries them from
    // BuildDisplay to the gauge's fields.
    engine::RectTransform* root;
    engine::Image* icon;
    engine::Image* gauge;
    engine::Text* now;
    engine::Text* require;
    engine::Text* mythic;
};

// The skins awarded for ranks, in award order: the first silver, gold, diamond, expert and master ranks, then the
// top tier's milestones.
const std::vector<std::string> kAwardSkins = {"Rank1Silver", "Rank2Gold",   "Rank3Diamond", "Rank4Expert",
                                              "Rank5Master", "Rank6Legend", "Rank6Legend2", "Rank6Legend3"};
// Pairs with kAwardSkins by position, so both lists need the same length and order: "Rank1Silver"
// goes with 1, "Rank2Gold" with 6, "Rank6Legend3" with 85.
const std::vector<int> kAwardRanks = {1, 6, 18, 24, 30, 45, 55, 85};
// The old carousel leaves out the step awards between two tiers, which only the grid pages show.
const std::vector<std::string> kStepAwards = {"Rank1Silver1", "Rank1Silver2", "Rank1Silver3", "Rank1Silver4",
                                              "Rank2Gold1",   "Rank2Gold2",   "Rank2Gold3",   "Rank2Gold4"};
// The next-award bar under the gauge: its track, the riding icon and the award's icon at the end.
constexpr Vector2 kAwardBarSize{600, 36};
// Measured from the gauge's centre. The bar is 36 high, so its top edge is at -92, just below the
// new layout's lower edge at -85 and the old one's at -65.
constexpr Vector2 kAwardBarAt{0, -110};
constexpr Vector2 kAwardIconSize{64, 70};

void BuildAwards(RankGauge& gauge, engine::RectTransform& root) {
    auto& awards = engine::GameObject::Create("RankSkinManager", &root).AddComponent<RankSkinManager>();
    awards.SkinKeyList = kAwardSkins;
    awards.GetSkinRankList = kAwardRanks;
    awards.removeSkinKeyList = kStepAwards;
    gauge.rankSkinManager = &awards;

    engine::Image& track = Picture("NextSkinGauge", root, kAwardBarSize, "pill", kPanel, kAwardBarAt);
    auto& bar = track.gameObject().AddComponent<NextSkinGauge>();
    bar.GaugeImage =
        &Picture("Gauge", track.transform(), kAwardBarSize, "pill", kFill, {0, 0}, engine::Image::Type::Filled);
    bar.GaugeImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar.NowRankIcon = &Picture("NowRankIcon", track.transform(), kAwardIconSize, "white", kWhite, {0, 0},
                               engine::Image::Type::Simple);
    // The bar's right end is at 600 / 2 = 300 and the icon's centre 50 beyond it, at 350. The icon
    // is 64 wide, so it starts at 318 and leaves a gap of 18.
    bar.TargetRankIcon = &Picture("TargetRankIcon", track.transform(), kAwardIconSize, "white", kWhite,
                                  {kAwardBarSize.x / 2 + 50, 0}, engine::Image::Type::Simple);
    // An empty holder with the same x as the target icon, 60 higher; keep the two offsets in step.
    bar.SkinParent = &Rect("SkinParent", track.transform(), {100, 100}, {kAwardBarSize.x / 2 + 50, 60});
    bar.PerText =
        &Label("PerText", track.transform(), {160, 40}, 30, {0, -40}, engine::TextAnchor::MiddleCenter, kWhite);
    gauge.nextSkinGauge = &bar;
}

// Creation order is drawing order here: the back panel comes first, then the icon with its label,
// the track with its fill, and last the numbers over both.
Display BuildDisplay(const char* name, engine::Transform& parent, Vector2 size, Vector2 iconAt, Vector2 trackAt,
                     Vector2 trackSize) {
    Display d{};
    d.root = &Rect(name, parent, size);
    Picture("Back", *d.root, size, "pill", kPanel);
    engine::RectTransform& frame = Rect("IconFrame", *d.root, kIconFrameSize, iconAt);
    d.icon = &Picture("RankIcon", frame, kIconSize, "white", kWhite, {0, 0}, engine::Image::Type::Simple);
    d.icon->SetPreserveAspect(true);
    // A child of the icon's frame, made after the icon, so the text is drawn over the icon's lower
    // half.
    d.mythic = &Label("MythicRank", frame, {120, 48}, 40, {0, -38}, engine::TextAnchor::MiddleCenter, kWhite);
    engine::RectTransform& track = Rect("Track", *d.root, trackSize, trackAt);
    engine::Image& back = Picture("Bar", track, {0, 0}, "pill", kTrack, kBarOffset);
    back.rectTransform()->SetAnchors({0, 0}, {1, 1});
    // With the anchors at the track's corners, the size delta is what gets added to the track's
    // size. Zero makes the bar exactly as large as the track in either layout.
    back.rectTransform()->SetSizeDelta({0, 0});
    // Created without kBarOffset, unlike the bar behind it, because the gauge component shifts the
    // fill itself; the two shifts must agree or the fill leaves its bar.
    d.gauge = &Picture("Gauge", track, {0, 0}, "pill", kFill, {0, 0}, engine::Image::Type::Filled);
    d.gauge->rectTransform()->SetAnchors({0, 0}, {1, 1});
    d.gauge->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // A child of the layout's root rather than of the track, so the track's position has to be
    // added: x is -4 - 26 = -30 in the old layout and 10 - 26 = -16 in the new.
    engine::RectTransform& numbers = Rect("Numbers", *d.root, kNumbersSize, trackAt + Vector2(-26, 0));
    // White over the dark track and the gold fill alike: a dark edge keeps them readable where the fill has reached.
    d.now = &Label("NowExp", numbers, {130, 52}, kNumbersFont, {-85, 0}, engine::TextAnchor::MiddleRight, kWhite);
    engine::Text& slash =
        Label("Slash", numbers, {40, 52}, kNumbersFont, {0, 0}, engine::TextAnchor::MiddleCenter, kWhite);
    slash.SetText("/");
    d.require = &Label("RequreExp", numbers, {130, 52}, kNumbersFont, {85, 0}, engine::TextAnchor::MiddleLeft, kWhite);
    for (engine::Text* text : {d.now, &slash, d.require})
        Outlined(*text);
    return d;
}

// The gauge's sibling "FirstPlaceCounter": a crown with the count of first places.
void BuildFirstPlaceCounter(engine::RectTransform& canvas) {
    engine::Image& panel = Picture("FirstPlaceCounter", canvas, kFirstPlaceSize, "pill", kPanel, kFirstPlacePosition);
    // The gauge's root later moves to first place too, which puts it in front of this panel in the
    // sibling order, so the count is drawn over the gauge where they meet.
    panel.transform().SetAsFirstSibling();
    Picture("Crown", panel.transform(), {80, 80}, "crown", kFill, {-45, 0}, engine::Image::Type::Simple);
    auto& counter = panel.gameObject().AddComponent<FirstPlaceCounter>();
    counter.firstPlaceCounter = &Label("Count", panel.transform(), {100, 90}, kFirstPlaceFont, {40, 0},
                                       engine::TextAnchor::MiddleCenter, screen_parts::kInk);
}

}  // namespace

// Each call creates another object with a full list.
void BuildRankIcons() {
    auto& icons = engine::GameObject::Create("RankIcons").AddComponent<RankIcons>();
    for (int r = 0; r < engine::Sprites::kRankIconCount; ++r) {
        // Pushed in ascending order, so an icon's index in the list equals its sprite's rank
        // index.
        icons.rankIcons.push_back(engine::Sprites::RankIcon(r));
    }
}

void BuildRankGauge(engine::RectTransform& canvas) {
    BuildFirstPlaceCounter(canvas);
    engine::RectTransform& root = Rect("RankGauge", canvas, kOldSize, kGaugePosition);
    root.SetAsFirstSibling();  // under the screens' panels
    auto& gauge = root.gameObject().AddComponent<RankGauge>();

    // The 130-wide icon frame centred at -230 reaches -295, which keeps it 5 units inside the
    // panel's left end at -300.
    const Display old = BuildDisplay("OldUI", root, kOldSize, {-230, 0}, {-4, 0}, kTrackSize);
    gauge.oldUI = &old.root->gameObject();
    gauge.rankIcon = old.icon;
    gauge.gauge = old.gauge;
    gauge.nowExpText = old.now;
    gauge.requreExpText = old.require;
    gauge.mythicRank = old.mythic;

    const Display next = BuildDisplay("NewUI", root, kNewSize, {-150, 0}, {10, -40}, {300, 44});
    // Both layouts share the same centre, so only the old one starts visible. The hidden one is
    // still fully wired below.
    next.root->gameObject().SetActive(false);
    gauge.newUI = &next.root->gameObject();
    gauge.rankIconNew = next.icon;
    gauge.gaugeNew = next.gauge;
    gauge.nowExpTextNew = next.now;
    gauge.requreExpTextNew = next.require;
    gauge.mythicRankNew = next.mythic;

    // Centred at 380 and 150 wide, it begins at 305, 5 units beyond the old panel's right end.
    engine::Image& preview =
        Picture("NextImageParent", root, {150, 150}, "circle", kPanel, {380, 0}, engine::Image::Type::Simple);
    gauge.NextImageParent = &preview;
    engine::RectTransform& nextRank = Rect("NextRank", preview.transform(), {120, 130});
    gauge.NextRankIcon =
        &Picture("NextRankIcon", nextRank, {96, 104}, "white", kWhite, {0, 0}, engine::Image::Type::Simple);
    gauge.NextMythicRank =
        &Label("NextMythicRank", nextRank, {110, 44}, 34, {0, -34}, engine::TextAnchor::MiddleCenter, kWhite);
    gauge.SkinIconFrame =
        &Picture("SkinIconFrame", preview.transform(), {140, 140}, "ring", kFill, {0, 0}, engine::Image::Type::Simple);
    gauge.SkinParent = &Rect("SkinParent", preview.transform(), {120, 120});

    engine::RectTransform& longTarget = Rect("LongTarget", root, {220, 160}, {0, -170});
    Picture("Back", longTarget, {220, 160}, "panel", kPanel);
    gauge.LongTargetPanret = &longTarget;
    gauge.LongTargetRankIcon =
        &Picture("LongTargetRankIcon", longTarget, {80, 88}, "white", kWhite, {-50, 0}, engine::Image::Type::Simple);
    gauge.LongTargetSkinParent = &Rect("LongTargetSkinParent", longTarget, {100, 100}, {50, 0});

    // Follows the old layout's size with 12 units to spare on each side, 624x154 in total, and
    // starts hidden.
    engine::RectTransform& frame = Rect("GaugeFrame", root, kOldSize + Vector2(24, 24));
    Picture("Frame", frame, kOldSize + Vector2(24, 24), "frame", kFill);
    frame.gameObject().SetActive(false);
    gauge.GaugeFrame = &frame;

    BuildAwards(gauge, root);

    // Made last under the root, after every widget of the gauge.
    engine::ParticleSystem& confetti =
        EffectPrefabs::Confetti(root, kConfettiPieces, 1.2f, 9.0f, kFill, engine::Color(0.4f, 0.8f, 1.0f, 1.0f));
    gauge.Confetti = &confetti;
}
