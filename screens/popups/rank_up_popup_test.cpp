/*
 * Tests the rank-up popup in a small UI world: what makes a rise pending, how a return to the
 * title opens the popup and spends the rise, and how the icon rolls up to the landing. The fixture
 * wires the popup by hand and then starts the world; the tests raise the score or set the view
 * directly, step the UI frame by frame and sample texts, sprite, position and scale from outside.
 * The roll begins at ScoreManager's prevRank, so a test that watches it sets that before the popup
 * opens.
 */
#include "screens/popups/rank_up_popup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/sprites.h"
#include "screens/rank/rank_icons.h"
#include "screens/widgets/widget_test_support.h"

namespace {

using S = StateManager;
using engine::testing::UiWorld;
using widgets_testing::LayoutWorld;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kUnit = 100;

// The popup with its blind, icon and texts beside the state machine, the settings, the score keeper, the rank
// icons and the rank-up sound; the state machine on Title.
class RankUpPopupTest : public ::testing::Test {
  protected:
    // The mode is written first so that whatever world.Begin() starts already finds it; a test
    // body would come too late.
    explicit RankUpPopupTest(bool secondMissionMode = false) {
        SetTuningValue(SettingManager::Instance(), "enable_daily_mission_second", secondMissionMode);
        auto& icons = engine::GameObject::Create("RankIcons").AddComponent<RankIcons>();
        for (int r = 0; r < engine::Sprites::kRankIconCount; ++r)
            icons.rankIcons.push_back(engine::Sprites::RankIcon(r));
        SoundManager* sounds = engine::Scene::Current()->FindObjectOfType<SoundManager>();
        sounds->a_Rank_Up = engine::AudioClips::Get("Rank_Up");

        engine::Transform& canvas = world.widgets.canvas.transform();
        engine::RectTransform& blind = UiWorld::Element("Blind", canvas, {540, 960});
        engine::RectTransform& root = UiWorld::Element("RankUpPopup", canvas, {400, 500});
        popup = &root.gameObject().AddComponent<RankUpPopup>();
        popup->BlindForRankUpView = &blind.gameObject().AddComponent<engine::CanvasGroup>();
        popup->RankIconOfRankUp = &UiWorld::MakeImage("Icon", root, {120, 130}, {0, 60});
        // A child of the icon, so it moves and scales along with it.
        popup->mythicRank = Label("Mythic", popup->RankIconOfRankUp->transform());
        popup->RankName = Label("RankName", root);
        popup->textHeader = Label("Header", root);
        popup->textCloseButton = Label("Close", root);
        popup->rollUnit = kUnit;
        world.Begin();
        SettingManager::Instance().RPEnableSound.SetValue(true);
    }

    static engine::Text* Label(const std::string& name, engine::Transform& parent) {
        return &UiWorld::Element(name, parent, {300, 50}).gameObject().AddComponent<engine::Text>();
    }
    // Adds just the missing experience: rank 7 begins at the total required for rank 6, and the
    // present total is subtracted from that. A failed ASSERT here leaves this helper, not the
    // calling test.
    static void RaiseRankTo(int rank) {
        ScoreManager& score = ScoreManager::Instance();
        score.AddExp(static_cast<int>(ScoreManager::GetTotalRequreExp(rank - 1)) - score.Exp(), false);
        ASSERT_EQ(score.Rank(), rank);
    }
    // Back to the title, as after a match.
    static void ReturnToTitle() {
        // The world already stands on Title, so it has to leave first for the second shift to
        // start Title again.
        LayoutWorld::Shift(S::SettingUI);
        LayoutWorld::Shift(S::Title);
    }
    // The icon's distance from its authored place, in roll units (it stands at x 0).
    float IconOffset() const { return popup->RankIconOfRankUp->transform().localPosition().x / kUnit; }
    int RankUpSounds() const { return world.widgets.audio.PlayCount("Rank_Up"); }

    LayoutWorld world{false};
    RankUpPopup* popup = nullptr;
};

class RankUpPopupSecondMissionModeTest : public RankUpPopupTest {
  protected:
    RankUpPopupSecondMissionModeTest() : RankUpPopupTest(true) {}
};

TEST_F(RankUpPopupTest, ARiseFromBronzeVToSilverIIIShowsTheTwoRanksBetweenThenLandsOnTheNewRankWithItsSound) {
    ScoreManager::Instance().prevRank = 4;
    RaiseRankTo(7);
    ASSERT_TRUE(popup->ShouldOpen());
    ReturnToTitle();
    EXPECT_FALSE(popup->ShouldOpen());
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(popup->BlindForRankUpView->gameObject().activeSelf());

    // Each rank the roll shows, when it first shows (seconds after opening), and when its slide brings the icon to
    // the left edge of the roll; the time the sound plays.
    struct Shown {
        std::string name;
        const engine::Sprite* icon;
        float at;
        float slideEnds = -1;
    };
    const RankIcons& icons = RankIcons::Instance();
    // The first entry is taken before a frame has run, so it holds the rank the popup opens with.
    std::vector<Shown> shown{{popup->RankName->text(), popup->RankIconOfRankUp->sprite(), 0}};
    float soundAt = -1;
    float landedScale = 0;
    // 180 frames are 3 seconds, enough to cover the sound expected at about 2.34.
    for (int frame = 1; frame <= 180; ++frame) {
        world.widgets.ui.Frame();
        const float t = static_cast<float>(frame) * kFrame;
        if (popup->RankName->text() != shown.back().name) {
            shown.push_back({popup->RankName->text(), popup->RankIconOfRankUp->sprite(), t});
            // The fourth entry is the landing; its scale is read in the frame it appears, before
            // it has shrunk back to 1.
            if (shown.size() == 4)
                landedScale = popup->RankIconOfRankUp->transform().localScale().x;
        }
        // Entries two and three, the ranks rolled past, are timed. With a unit of 100 the
        // condition holds once x is -199.9 or less, and slideEnds below 0 keeps the first such
        // frame; the time counts from the rank's appearance.
        if (shown.size() > 1 && shown.size() < 4 && shown.back().slideEnds < 0 && IconOffset() <= -2 + 1e-3f) {
            shown.back().slideEnds = t - shown.back().at;
        }
        if (soundAt < 0 && RankUpSounds() > 0)
            soundAt = t;
    }

    // A slide of -1 means none is checked. Rank 5 appears at 1.0 and reaches the left edge near
    // 1.29, rank 6 appears at 1.32 and reaches it near 1.58, and rank 7 lands at 1.84.
    const struct {
        int rank;
        float at;
        float slide;
    } expected[] = {{4, 0, -1}, {5, 1.0f, 0.29f}, {6, 1.32f, 0.26f}, {7, 1.84f, -1}};
    // Fatal, because the loop below indexes expected by the size of shown.
    ASSERT_EQ(shown.size(), std::size(expected));
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].name, icons.MakeRankName(expected[i].rank));
        EXPECT_EQ(shown[i].icon, icons.GetImageFromIdx(expected[i].rank));
        // Each wait ends on the first frame past it, so the frames' rounding adds up along the roll.
        EXPECT_NEAR(shown[i].at, expected[i].at, static_cast<float>(i + 1) * kFrame);
        if (expected[i].slide > 0) {
            EXPECT_NEAR(shown[i].slideEnds, expected[i].slide, 1.5f * kFrame);
        }
    }
    EXPECT_NEAR(soundAt, 2.34f, 5 * kFrame);
    EXPECT_EQ(RankUpSounds(), 1);
    EXPECT_GT(landedScale, 1.4f);
    EXPECT_NEAR(popup->RankIconOfRankUp->transform().localScale().x, 1, 1e-4f);
    EXPECT_NEAR(IconOffset(), 0, 1e-3f);  // the landing puts the icon back where it was authored
    EXPECT_FALSE(popup->mythicRank->gameObject().activeSelf());
    EXPECT_NEAR(popup->BlindForRankUpView->alpha, 1, 1e-4f);

    popup->OnClickCloseRankUp();
    // 40 frames are two thirds of a second, time for the closing animation to end and hide both
    // objects.
    world.widgets.ui.Frames(40);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->BlindForRankUpView->gameObject().activeSelf());
    EXPECT_NEAR(popup->transform().localScale().x, RankUpPopup::CloseScale, 1e-4f);
}

// The rise lies in the numbered top tier: top + 1 shows 1 and top + 2 shows 2. The view is set and
// opened directly, without the score or the title.
TEST_F(RankUpPopupTest, ARiseOfOneRankGoesFromTheSlideOutStraightToTheLandingAndTheTopTierShowsItsNumber) {
    const int top = RankIcons::Instance().IconCount() - 1;
    ScoreManager::Instance().prevRank = top + 1;
    popup->SetRankUpView(top + 2);
    popup->Open();
    EXPECT_EQ(popup->RankName->text(), RankIcons::Instance().MakeRankName(top + 1));
    EXPECT_TRUE(popup->mythicRank->gameObject().activeSelf());
    EXPECT_EQ(popup->mythicRank->text(), "1");
    std::vector<std::string> names;
    // Collects the names other than the starting one over 1.5 seconds; the first must be the
    // target, which shows that no rank rolls by in between.
    for (int frame = 0; frame < 90; ++frame) {
        world.widgets.ui.Frame();
        if (popup->RankName->text() != RankIcons::Instance().MakeRankName(top + 1))
            names.push_back(popup->RankName->text());
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), RankIcons::Instance().MakeRankName(top + 2));
    EXPECT_EQ(popup->mythicRank->text(), "2");
}

TEST_F(RankUpPopupTest, TheRankAtStartUpAndARankChangeToZeroLeaveNothingPending) {
    EXPECT_FALSE(popup->ShouldOpen());
    // Rank 0 must not count as a rise, so the next start of the title has nothing to open.
    popup->SetRankUpView(0);
    ReturnToTitle();
    EXPECT_FALSE(popup->ShouldOpen());
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// The second mission mode celebrates no rise on the title, and the title spends it: nothing is left pending to
// hold back the use-skin popup.
TEST_F(RankUpPopupSecondMissionModeTest, TheTitleNeverOpensThePopupAndSpendsTheRise) {
    RaiseRankTo(3);
    // The rise is pending in this mode too, until the title starts.
    EXPECT_TRUE(popup->ShouldOpen());
    ReturnToTitle();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->ShouldOpen());
}

}  // namespace
