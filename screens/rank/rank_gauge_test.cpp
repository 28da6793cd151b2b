/*
 * Drives a real RankGauge frame by frame and checks the rank, total, fill and scale it shows. The
 * fixture sets the tuning switches, fills the rank icon table, builds the gauge's elements and
 * only then begins the world. A test usually gives the experience to ScoreManager first and then
 * asks the gauge to animate, because the gauge keeps its own shown rank and total apart from the
 * stored ones. Derived fixtures turn on the switches for the second mission mode, the level layout
 * or the lottery layout. Many expected numbers rest on ranks 0, 1 and 2 ending at totals of 10, 25
 * and 45.
 */
#include "screens/rank/rank_gauge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render/sprites.h"
#include "engine/time/time.h"
#include "match/flow/setting_manager_test_support.h"
#include "screens/rank/rank_icons.h"
#include "screens/widgets/widget_test_support.h"

namespace {

using S = StateManager;
using engine::testing::UiWorld;
using widgets_testing::LayoutWorld;

// What the gauge shows after a frame.
struct Shown {
    // The gauge's own rank, which trails the score keeper's while an animation is still on its
    // way.
    int rank;
    // The total over all ranks, not the part gained in the current one: at 30 the text reads 5,
    // because rank 2 starts at 25.
    float exp;
    float fill;
    // The x scale of the old layout: exactly 1 at rest, above 1 during a pop.
    float scale;
};

// The state machine, the settings, the score keeper and the rank icons, with a gauge in the old layout: the icon
// in its frame, the filled bar, the numbers and the top-tier number, and confetti.
class RankGaugeTest : public ::testing::Test {
protected:
    // The tuning switches given are on.
    explicit RankGaugeTest(std::initializer_list<const char*> switches = {}) {
        // The switches are set before the gauge is created, so it already finds them when it
        // starts. The world is a member, so it is constructed before this body runs.
        for (const char* key : switches) SetTuningValue(SettingManager::Instance(), key, true);
        auto& icons = engine::GameObject::Create("RankIcons").AddComponent<RankIcons>();
        // The length of this table decides where the top tier begins: with 36 icons, rank 35 is
        // its first rank.
        for (int r = 0; r < engine::Sprites::kRankIconCount; ++r) icons.rankIcons.push_back(engine::Sprites::RankIcon(r));

        engine::RectTransform& root = UiWorld::Element("RankGauge", world.widgets.canvas.transform(), {500, 140});
        gauge = &root.gameObject().AddComponent<RankGauge>();
        engine::RectTransform& old = UiWorld::Element("Old", root, {500, 140});
        gauge->oldUI = &old.gameObject();
        engine::RectTransform& iconFrame = UiWorld::Element("IconFrame", old, {140, 140}, {-180, 0});
        gauge->rankIcon = &UiWorld::MakeImage("Icon", iconFrame, {120, 130});
        gauge->mythicRank = Label("Mythic", iconFrame);
        gauge->gauge = &UiWorld::MakeImage("Gauge", old, {300, 40});
        gauge->gauge->SetType(engine::Image::Type::Filled);
        gauge->gauge->SetFillMethod(engine::Image::FillMethod::Horizontal);
        engine::RectTransform& numbers = UiWorld::Element("Numbers", old, {300, 40});
        gauge->nowExpText = Label("Now", numbers);
        gauge->requreExpText = Label("Require", numbers);
        engine::RectTransform& next = UiWorld::Element("New", root, {300, 200});
        // Inactive from the beginning, so finding it active later shows that the gauge switched
        // layouts.
        next.gameObject().SetActive(false);
        gauge->newUI = &next.gameObject();
        gauge->rankIconNew = &UiWorld::MakeImage("IconNew", UiWorld::Element("IconFrameNew", next, {100, 100}), {90, 90});
        gauge->gaugeNew = &UiWorld::MakeImage("GaugeNew", next, {200, 30});
        engine::RectTransform& numbersNew = UiWorld::Element("NumbersNew", next, {200, 30});
        gauge->nowExpTextNew = Label("NowNew", numbersNew);
        gauge->requreExpTextNew = Label("RequireNew", numbersNew);
        gauge->mythicRankNew = Label("MythicNew", next);
        engine::RectTransform& frame = UiWorld::Element("GaugeFrame", root, {520, 160});
        frame.gameObject().SetActive(false);
        gauge->GaugeFrame = &frame;
        // Stands on the canvas outside the gauge and is not assigned to any of its references; the
        // tests keep this pointer to see whether the gauge hides it.
        firstPlaceCounter = &UiWorld::Element("FirstPlaceCounter", world.widgets.canvas.transform(), {80, 80});
        auto& confetti = engine::GameObject::Create("Confetti", &root).AddComponent<engine::ParticleSystem>();
        // Without this the confetti could play from the start, and isPlaying() would prove nothing
        // about a rank up.
        confetti.playOnAwake = false;
        confetti.loop = false;
        gauge->Confetti = &confetti;
        // Comes last, when every reference the tests use has been assigned.
        world.Begin();
    }

    static engine::Text* Label(const std::string& name, engine::Transform& parent) {
        return &UiWorld::Element(name, parent, {200, 40}).gameObject().AddComponent<engine::Text>();
    }

    Shown Now() const {
        return {gauge->Rank(), gauge->CurrentExp(), gauge->gauge->fillAmount(), gauge->oldUI->transform().localScale().x};
    }
    // Runs frames of 1/60 s, recording what the gauge shows after each.
    std::vector<Shown> Run(float seconds) {
        std::vector<Shown> shown;
        // Rounds to whole frames, since a float product just under a whole number would lose a
        // frame if it were truncated. 2.9 seconds give 174 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
            world.widgets.ui.Frame();
            shown.push_back(Now());
        }
        return shown;
    }
    std::string NowText() const { return gauge->nowExpText->text(); }
    std::string RequireText() const { return gauge->requreExpText->text(); }

    LayoutWorld world{false};
    RankGauge* gauge = nullptr;
    engine::RectTransform* firstPlaceCounter = nullptr;
};

TEST_F(RankGaugeTest, ItStartsOnTheStoredTotalAndShowsTheProgressThroughTheRank) {
    EXPECT_EQ(gauge->Rank(), 0);
    EXPECT_EQ(NowText(), "0");
    EXPECT_EQ(RequireText(), "10");
    EXPECT_FLOAT_EQ(gauge->gauge->fillAmount(), 0);
    EXPECT_EQ(gauge->rankIcon->sprite(), RankIcons::Instance().GetImageFromIdx(0));
    EXPECT_FALSE(gauge->mythicRank->gameObject().activeSelf());
}

// Compares each frame with the one before, so a rank skipped within one frame or a pop that is
// missing shows up even though the final state would be right.
TEST_F(RankGaugeTest, ATotalCrossingTwoThresholdsRaisesTheRankTwiceOneFrameAtATimeWithAPopEach) {
    ScoreManager::Instance().AddExp(30, false);  // thresholds 10 and 25: rank 2
    gauge->OnUpdateView(30);
    const std::vector<Shown> shown = Run(12);

    int rankUps = 0;
    int pops = 0;
    float largest = 1;
    // The state before the first frame, so a change in that frame is counted too.
    Shown before{0, 0, 0, 1};
    for (const Shown& s : shown) {
        ASSERT_LE(s.rank - before.rank, 1);
        if (s.rank > before.rank) {
            ++rankUps;
            // The fill had almost reached the end of the rank left.
            EXPECT_GT(before.fill, 0.95f);
            EXPECT_LT(s.fill, 0.05f);
        }
        // Counts a pop where the scale leaves exactly 1, so two pops are counted only if the first
        // has fully ended before the second begins.
        if (s.scale > 1 && before.scale == 1) ++pops;
        largest = std::max(largest, s.scale);
        before = s;
    }
    EXPECT_EQ(rankUps, 2);
    EXPECT_EQ(pops, 2);
    // Frames sample the pop at intervals, hence the tolerance around the peak.
    EXPECT_NEAR(largest, RankGauge::PopScale, 0.002f);
    EXPECT_TRUE(gauge->Confetti->isPlaying());
    EXPECT_EQ(ScoreManager::Instance().RankGauge(), 2);

    const Shown& last = shown.back();
    EXPECT_EQ(last.rank, 2);
    EXPECT_FLOAT_EQ(last.exp, 30);
    // Rank 2 runs from 25 to 45, so a total of 30 is 5 of 20, a fill of 0.25.
    EXPECT_FLOAT_EQ(last.fill, 5.0f / 20.0f);
    EXPECT_FLOAT_EQ(last.scale, 1);
    EXPECT_EQ(NowText(), "5");
    EXPECT_EQ(RequireText(), "20");
    EXPECT_EQ(gauge->rankIcon->sprite(), RankIcons::Instance().GetImageFromIdx(2));
}

// The total of 12 crosses only the threshold of 10, so a single pop runs and its frames can be
// counted from the rank up.
TEST_F(RankGaugeTest, ThePopReachesItsPeakAfterItsRiseAndIsBackAfterItsFall) {
    ScoreManager::Instance().AddExp(12, false);
    gauge->OnUpdateView(12);
    std::vector<Shown> shown = Run(8);
    size_t at = 0;
    while (at < shown.size() && shown[at].rank == 0) ++at;
    ASSERT_LT(at, shown.size());
    // The pop starts in the frame of the rank up; a frame is 1/60 s.
    const auto frames = [](float seconds) { return static_cast<size_t>(std::lround(seconds * 60)); };
    // The rise takes 18 frames and the frame of the rank up is the first of them, so the peak is
    // at index at + 17. The fall takes 12 more and ends at at + 29.
    EXPECT_NEAR(shown[at + frames(RankGauge::PopUpSeconds) - 1].scale, RankGauge::PopScale, 1e-4f);
    EXPECT_LT(shown[at + frames(RankGauge::PopUpSeconds) - 3].scale, RankGauge::PopScale);
    EXPECT_GT(shown[at + frames(RankGauge::PopUpSeconds + RankGauge::PopDownSeconds) - 3].scale, 1.0f);
    EXPECT_NEAR(shown[at + frames(RankGauge::PopUpSeconds + RankGauge::PopDownSeconds) - 1].scale, 1.0f, 1e-4f);
    // Two frames after the end the scale must be 1 again and stay there, not just pass through it.
    EXPECT_FLOAT_EQ(shown[at + frames(RankGauge::PopUpSeconds + RankGauge::PopDownSeconds) + 1].scale, 1.0f);
}

// The speed is relative to the size of the rank: 0.4 of a rank per second is 0.4 / 60 of it per
// frame, however much experience the rank needs.
TEST_F(RankGaugeTest, AtFullSpeedTheFillMovesTheSameShareOfAnyRankPerSecond) {
    ScoreManager::Instance().AddExp(2000, false);
    gauge->OnUpdateView(2000);
    Run(3);  // the speed factor has reached 1 by now
    for (int sample = 0; sample < 3; ++sample) {
        const Shown a = Now();
        const Shown b = Run(1.0f / 60).back();
        // The two totals would belong to ranks of different sizes. One frame has passed by now, so
        // the next sample starts just inside the new rank.
        if (a.rank != b.rank) continue;  // a rank up in between
        // GetTotalRequreExp(r) is the total at which rank r ends, so the difference to the rank
        // before is what this rank needs by itself.
        const float size = static_cast<float>(ScoreManager::GetTotalRequreExp(a.rank) -
                                              ScoreManager::GetTotalRequreExp(a.rank - 1));
        EXPECT_NEAR((b.exp - a.exp) / size, RankGauge::FillRate / 60.0f, 1e-5f) << a.rank;
        // Moves on by about 0.6 of a rank, so the samples are taken at different places.
        Run(1.5f);
    }
}

// Going down is not animated: the checks follow the call without a frame in between.
TEST_F(RankGaugeTest, ASmallerTotalMovesTheShownTotalDownButNeverTheRank) {
    ScoreManager::Instance().AddExp(30, false);
    gauge->OnUpdateView(30);
    Run(12);
    ASSERT_EQ(gauge->Rank(), 2);
    gauge->OnUpdateView(3);
    EXPECT_EQ(gauge->Rank(), 2);
    EXPECT_FLOAT_EQ(gauge->CurrentExp(), 3);
    // The total of 3 lies below the start of rank 2 at 25, and the progress is held at zero
    // instead of going negative.
    EXPECT_EQ(NowText(), "0");
    EXPECT_FLOAT_EQ(gauge->gauge->fillAmount(), 0);
}

TEST_F(RankGaugeTest, AShownTotalBelowTheRanksStartMovesUpToItAtOnceAndShowsNothingGained) {
    ScoreManager::Instance().AddExp(30, false);
    gauge->Init();  // rank 2 while the gauge still shows 0
    EXPECT_EQ(gauge->Rank(), 2);
    EXPECT_EQ(NowText(), "0");
    gauge->OnUpdateView(30);
    // The start of rank 2. Without this jump the animation would set out from 0, a total that
    // belongs to a rank already passed.
    EXPECT_FLOAT_EQ(gauge->CurrentExp(), 25);
    EXPECT_EQ(NowText(), "0");
    Run(10);
    EXPECT_EQ(gauge->Rank(), 2);
    EXPECT_EQ(NowText(), "5");
}

TEST_F(RankGaugeTest, ACallbackRunsAtOnceWhenTheTotalIsAlreadyShown) {
    int calls = 0;
    gauge->OnUpdateView(0, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Runs past CallbackSeconds, where a callback still kept would be called a second time.
    Run(4);
    EXPECT_EQ(calls, 1);
}

// The waiting callback belongs to the gauge and not to one animation, so stopping the first
// animation does not lose it.
TEST_F(RankGaugeTest, ASecondAnimationWithoutCallbackKeepsTheFirstOnesWhichRunsThreeSecondsIntoIt) {
    ScoreManager::Instance().AddExp(500, false);
    int calls = 0;
    gauge->OnUpdateView(100, [&] { ++calls; });
    Run(1);
    gauge->OnUpdateView(500);
    // By now 3.9 seconds have passed since the callback was given but only 2.9 since the second
    // call, which shows that the new animation starts the wait again.
    Run(2.9f);
    EXPECT_EQ(calls, 0);
    Run(0.2f);
    EXPECT_EQ(calls, 1);
    Run(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(gauge->CurrentExp(), 500);
}

TEST_F(RankGaugeTest, ACallbackStartingANewAnimationLeavesThatOneRunning) {
    ScoreManager::Instance().AddExp(20, false);
    // The total 0 is already shown, so the callback runs inside the outer call. The inner call
    // starts its animation before the outer one returns, and the outer one must not stop or
    // replace it.
    gauge->OnUpdateView(0, [&] { gauge->OnUpdateView(20); });
    Run(10);
    EXPECT_FLOAT_EQ(gauge->CurrentExp(), 20);
    EXPECT_EQ(gauge->Rank(), 1);
    gauge->OnUpdateView(15);  // stops it: nothing moves the total on
    Run(1);
    EXPECT_FLOAT_EQ(gauge->CurrentExp(), 15);
}

// The steps are one continuous walk, so each state is entered from the one before. The gauge
// deactivates its whole object and has to react to the next state while it is inactive.
TEST_F(RankGaugeTest, ItHidesOnTheSkinAndTournamentScreensAndFromTheCountdownUntilTheResult) {
    engine::GameObject& object = gauge->gameObject();
    struct Step {
        S::State* state;
        bool shown;
    };
    for (const Step& step : {Step{&S::SkinUI, false}, Step{&S::Title, true}, Step{&S::TournamentUI, false},
                             Step{&S::Matching, true}, Step{&S::CountDown, false}, Step{&S::Game, false},
                             Step{&S::Success, false}, Step{&S::Result, true}}) {
        LayoutWorld::Shift(*step.state);
        EXPECT_EQ(object.activeSelf(), step.shown) << step.state->Name();
    }
}

class RankGaugeSecondMissionModeTest : public RankGaugeTest {
protected:
    RankGaugeSecondMissionModeTest() : RankGaugeTest({"enable_daily_mission_second"}) {}
};

// Checks the faster rate: at full speed one frame moves the fill by 1 / 60 of a rank.
TEST_F(RankGaugeSecondMissionModeTest, AtFullSpeedTheFillMovesAWholeRankPerSecond) {
    ScoreManager::Instance().AddExp(3000, false);
    gauge->OnUpdateView(3000);
    Run(3);
    const Shown a = Now();
    const Shown b = Run(1.0f / 60).back();
    // A rank up between the two frames would make the size below wrong for one of them.
    ASSERT_EQ(a.rank, b.rank);
    const float size =
        static_cast<float>(ScoreManager::GetTotalRequreExp(a.rank) - ScoreManager::GetTotalRequreExp(a.rank - 1));
    EXPECT_NEAR((b.exp - a.exp) / size, RankGauge::FillRateSecondMissionMode / 60.0f, 1e-5f);
}

TEST_F(RankGaugeTest, OutsideTheLevelLayoutTheNewLayoutStaysAway) {
    gauge->SetNewUI();
    EXPECT_TRUE(gauge->oldUI->activeSelf());
    EXPECT_FALSE(gauge->newUI->activeSelf());
    EXPECT_TRUE(firstPlaceCounter->gameObject().activeSelf());
}

class RankGaugeLevelLayoutTest : public RankGaugeTest {
protected:
    RankGaugeLevelLayoutTest() : RankGaugeTest({"enable_level_setting"}) {}
};

// SetNewUI shows the stored rank at once, while the total gained in it appears only after the
// animation.
TEST_F(RankGaugeLevelLayoutTest, TheNewLayoutTakesOverTheDisplayAndHidesTheFirstPlaceCounter) {
    ScoreManager::Instance().AddExp(12, false);
    gauge->SetNewUI();
    EXPECT_FALSE(gauge->oldUI->activeSelf());
    EXPECT_TRUE(gauge->newUI->activeSelf());
    EXPECT_FALSE(firstPlaceCounter->gameObject().activeSelf());
    // The accessor returns the new layout's icon after the switch, so callers holding on to
    // RankIcon() reach the visible one.
    EXPECT_EQ(gauge->RankIcon().Get(), gauge->rankIconNew.Get());
    EXPECT_EQ(gauge->rankIconNew->sprite(), RankIcons::Instance().GetImageFromIdx(1));
    // Rank 1 runs from 10 to 25 and needs 15, so the total of 12 ends as 2 of 15.
    EXPECT_EQ(gauge->requreExpTextNew->text(), "15");
    gauge->OnUpdateView(12);
    Run(8);
    EXPECT_EQ(gauge->nowExpTextNew->text(), "2");
}

class RankGaugeLotteryTest : public RankGaugeTest {
protected:
    RankGaugeLotteryTest() : RankGaugeTest({"enable_daily_mission_second", "enable_result_lottery"}) {}
    // The cast is unchecked, so it fits only components on interface elements, whose transform is
    // a RectTransform.
    static engine::RectTransform& RectOf(engine::Component& c) {
        return static_cast<engine::RectTransform&>(c.transform());
    }
};

// Walks to the result screen and back to the title, comparing the measures before, during and
// after. A measure the layout changes but does not restore would carry over to the title.
TEST_F(RankGaugeLotteryTest, TheResultsLotteryLayoutReshapesTheGaugeAndItsEndRestoresEveryMeasure) {
    engine::RectTransform& old = static_cast<engine::RectTransform&>(gauge->oldUI->transform());
    engine::RectTransform& bar = RectOf(*gauge->gauge);
    engine::RectTransform& numbers = static_cast<engine::RectTransform&>(*gauge->nowExpText->transform().parent());
    engine::RectTransform& iconFrame = static_cast<engine::RectTransform&>(*gauge->rankIcon->transform().parent());
    // Copies taken before the layout changes; the references above would show the changed values
    // later.
    const engine::Vector2 oldSize = old.sizeDelta();
    const engine::Vector3 iconAt = gauge->rankIcon->transform().localPosition();
    const engine::Vector2 frameSize = iconFrame.sizeDelta();
    const engine::Vector3 frameAt = iconFrame.localPosition();
    // The gauge starts with its bar filling its rectangle at its place, the numbers beside it.
    EXPECT_EQ(bar.sizeDelta(), engine::Vector2(0, 0));
    EXPECT_EQ(bar.localPosition(), engine::Vector3(64, -0.5f, 0));
    EXPECT_EQ(numbers.localPosition(), engine::Vector3(-30, -0.1f, 0));

    // Goes through the states of a match in order, because the layout appears on reaching the
    // result.
    for (S::State* s : {&S::Matching, &S::CountDown, &S::Game, &S::Success, &S::Result}) LayoutWorld::Shift(*s);
    EXPECT_TRUE(gauge->GaugeFrame->gameObject().activeSelf());
    EXPECT_EQ(old.sizeDelta(), engine::Vector2(-90, 145));
    EXPECT_EQ(bar.sizeDelta(), engine::Vector2(-87, 0));
    // The bar moves 36 to the left of its starting x of 64, to 28.
    EXPECT_FLOAT_EQ(bar.localPosition().x, 64 - 36);
    EXPECT_FLOAT_EQ(numbers.anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(numbers.localScale().x, 1.6f);
    EXPECT_FLOAT_EQ(gauge->rankIcon->transform().localPosition().x, iconAt.x + 5);
    EXPECT_EQ(iconFrame.sizeDelta(), engine::Vector2(250, 76));
    EXPECT_EQ(iconFrame.localPosition(), engine::Vector3(-285, 0, 0));

    LayoutWorld::Shift(S::Back);  // on to the title
    ASSERT_EQ(S::Current(), &S::Title);
    EXPECT_FALSE(gauge->GaugeFrame->gameObject().activeSelf());
    EXPECT_EQ(old.sizeDelta(), oldSize);
    EXPECT_EQ(bar.sizeDelta(), engine::Vector2(0, 0));
    EXPECT_EQ(bar.localPosition(), engine::Vector3(64, -0.5f, 0));
    EXPECT_EQ(numbers.localPosition(), engine::Vector3(-30, -0.1f, 0));
    EXPECT_FLOAT_EQ(numbers.localScale().x, 1);
    EXPECT_EQ(gauge->rankIcon->transform().localPosition(), iconAt);
    EXPECT_EQ(iconFrame.sizeDelta(), frameSize);
    EXPECT_EQ(iconFrame.localPosition(), frameAt);
}

}  // namespace

namespace {

// Rank 34 ends at 44950 and rank 35 ends at the same total, so its size is zero. The gauge has to
// show such a rank without dividing by that zero and still leave it.
TEST_F(RankGaugeTest, TheTopTiersFirstRankIsPassedOneFrameAfterItIsReachedWithAFullFillInBetween) {
    // Just short of the last legend step: the gauge shows rank 34.
    ScoreManager::Instance().AddExp(44950 - 10, false);
    gauge->Init();  // rank 34; the animation starts from the rank's start
    gauge->OnUpdateView(44950 - 10);
    Run(10);
    ASSERT_EQ(gauge->Rank(), 34);
    ScoreManager::Instance().AddExp(1000, false);
    // The new total is 45940, well past both thresholds, so nothing but the one-rank-per-frame
    // rule holds the gauge at rank 35.
    gauge->OnUpdateView(ScoreManager::Instance().Exp());
    const std::vector<Shown> shown = Run(5);
    size_t at = 0;
    while (at < shown.size() && shown[at].rank < 35) ++at;
    // Makes sure there is a frame after the one that reached rank 35, since it is read below.
    ASSERT_LT(at + 1, shown.size());
    EXPECT_EQ(shown[at].rank, 35);
    EXPECT_FLOAT_EQ(shown[at].fill, 1.0f) << "rank 35 needs no experience of its own";
    EXPECT_EQ(shown[at + 1].rank, 36) << "passed in the next frame, never two ranks in one frame";
    EXPECT_EQ(ScoreManager::Instance().Rank(), 36);
}

}  // namespace
