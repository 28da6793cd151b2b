// The mission panel on the real scene: opened from the title's mission button and closed by a tap, and in the
// second mission mode played on the result after a match: the rows count up, a completed mission pays once, its
// stars fly and the result's continue button follows; later a skip through a rewarded ad replaces a mission.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/runtime_initializer.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "progression/missions/mission_complete_ui.h"
#include "progression/missions/mission_gauge.h"
#include "progression/missions/mission_manager.h"
#include "screens/rank/star_animation.h"
#include "screens/result/result_ui.h"
#include "screens/title/title_ui.h"
#include "services/ads/ad_manager.h"

namespace {

using S = StateManager;

// Rows and slots are matched by index: Row(i) on the panel shows Slot(i) of the mission manager,
// and the tests compare the two. The tests also write mission values straight into the slots, so a
// setup needs no long run of matches.
class MissionPanelScenarioTest : public GameSceneFixture {
  protected:
    // Init and load times of zero have the ads ready early, and a show time of 0.3 s lets a
    // rewarded ad finish well inside the 5 s that the skip test waits. The daily mission value set
    // here selects the mode in which the result opens the panel.
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config",
                         {{"fetch_seconds", 0.0},
                          {"outcome", "ok"},
                          {"values", {{"enable_daily_mission_second", true}, {"show_iv_before_result", false}}}}},
                        {"ad_mediation", {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", 0.3}}}});
    }
    void SetUp() override {
        GameSceneFixture::SetUp();
        // A player who already played today: the title gives no login-day spare life.
        Corvane::RuntimeInitializer::SetIsNewLogin(false);
        // The scene needs this second to reach the title; the state check and the lookup of
        // TitleUI below depend on it.
        RunSeconds(1.0f);
        ASSERT_EQ(S::Current(), &S::Title);
        title = scene.FindObjectOfType<TitleUI>(true);
        ASSERT_NE(title, nullptr);
        auto& ads = Corvane::Ads::AdManager::Instance();
        // Waiting for both ad kinds here keeps the tests free of load timing: a tap on a skip
        // button later finds its rewarded ad ready.
        ASSERT_TRUE(RunUntil([&] { return ads.IsInterstitialLoaded() && ads.IsRewardBasedVideoLoaded(); }, 30));
    }

    // Checks the condition before each frame, so a condition that already holds returns true
    // without running one. The limit is game time turned into whole frames, not wall-clock time.
    template <typename F>
    bool RunUntil(F done, float seconds) {
        for (long frame = 0; frame < static_cast<long>(seconds / FrameSeconds); ++frame) {
            if (done()) return true;
            RunFrames(1);
        }
        // The loop tests before it steps, so this last call is what sees the effect of the final
        // frame.
        return done();
    }
    // A null component counts as not shown, and so does an active object under an inactive parent.
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    static MissionCompleteUI& Panel() { return MissionCompleteUI::Instance(); }
    // The index is not range-checked here; callers stay below MissionCompleteUI::RowCount.
    static MissionGauge& Row(int i) { return *Panel().MissionGaugeList[static_cast<size_t>(i)].Get(); }
    static Mission& Slot(int i) { return *MissionManager::Instance().MissionList()[static_cast<size_t>(i)].Get(); }
    static ScoreManager& Score() { return ScoreManager::Instance(); }
    // Looks at the panel's direct children only, so a star counts as flying while its object hangs
    // right under the panel.
    int FlyingStars() const {
        int count = 0;
        for (int i = 0; i < Panel().transform().childCount(); ++i) {
            if (Panel().transform().GetChild(i)->gameObject().GetComponent<StarAnimation>()) ++count;
        }
        return count;
    }

    // From the title's start button into a match the human loses at once, on to the result.
    void LoseAMatch() {
        Tap(*title->OldUI->transform().Find(TitleUI::OldStartButtonName)->gameObject().GetComponent<engine::Button>());
        ASSERT_TRUE(WaitForState(S::Game, 10));
        BallHolderController& human = *GameRuleController::Instance().Player();
        // The lives go to zero before the fall, so this single fall ends the match instead of
        // costing one life of several.
        human.LifeCount = 0;
        human.Fall();
        ASSERT_TRUE(WaitForState(S::Result, 10));
    }
    // The result's continue button, once the panel has handed over, back to the title.
    void ContinueToTitle() {
        ResultUI& result = *ResultUI::Find();
        // The button stays hidden while the panel is at work, so waiting for it is also the wait
        // for the panel to finish.
        ASSERT_TRUE(RunUntil([&] { return Shown(result.ContinueButtonNew.Get()); }, 10));
        RunSeconds(0.5f);
        Tap(*result.ContinueButtonNew);
        ASSERT_TRUE(WaitForState(S::Title, 10));
        RunSeconds(0.5f);
    }

    // Found anew in SetUp, since gtest builds a fresh fixture for each test. The scene holds the
    // object; this pointer does not own it.
    TitleUI* title = nullptr;
};

TEST_F(MissionPanelScenarioTest, TheTitlesMissionButtonShowsTheThreeMissionsAndATapClosesThem) {
    ASSERT_TRUE(Shown(title->MissionButton.Get()));
    EXPECT_FALSE(Shown(&Panel()));
    Tap(*title->MissionButton);
    ASSERT_TRUE(Shown(&Panel()));
    EXPECT_TRUE(Shown(Panel().BackgroundImage.Get()));
    EXPECT_EQ(Panel().textHeader->text(), LangLocalizer::Loc("mission.header"));
    for (int i = 0; i < MissionCompleteUI::RowCount; ++i) {
        EXPECT_EQ(Row(i).MissionText->text(), Slot(i).GetDescription()) << i;
        // No match has been played in this fresh scene, so each gauge must read a count of 0
        // against its own target.
        EXPECT_EQ(Row(i).GaugeText->text(), MissionGauge::CountText(0, Slot(i).missionObject->targetValue)) << i;
        EXPECT_EQ(Row(i).StarValueText->text(), std::to_string(Slot(i).missionObject->rewardScore)) << i;
        EXPECT_FALSE(Shown(Row(i).SkipButton.Get())) << "no skip on the title";
        EXPECT_EQ(Row(i).MissionIcon->sprite(), Panel().GetMissionIcon(Slot(i).missionObject->missionType)) << i;
    }
    RunFrames(2);
    Tap(*Panel().TapAreaButton);
    EXPECT_FALSE(Shown(&Panel()));
    // The panel lies over the title and is no state of its own, so closing it must leave the
    // current state alone.
    EXPECT_EQ(S::Current(), &S::Title);
}

TEST_F(MissionPanelScenarioTest, ALanguageChangeWritesEveryRowsTextsAgainInTheNewLanguage) {
    Mission& done = Slot(0);
    // Value and flag are set together, then Init makes the panel take up the finished slot before
    // the button opens it.
    done.value = done.missionObject->targetValue;
    done.isComplete = true;  // as the result finds it
    Panel().Init();
    Tap(*title->MissionButton);
    ASSERT_TRUE(Shown(&Panel()));
    // Row 1 is the sample because row 0 is complete and shows a countdown in place of its
    // description.
    const std::string english = Row(1).MissionText->text();
    ASSERT_EQ(english, Slot(1).GetDescription());

    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    RunFrames(1);
    EXPECT_NE(Row(1).MissionText->text(), english);
    // Starts at 1 for the same reason: only open missions show their description, and row 0 is
    // checked on its own below.
    for (int i = 1; i < MissionCompleteUI::RowCount; ++i)
        EXPECT_EQ(Row(i).MissionText->text(), Slot(i).GetDescription()) << i;
    EXPECT_EQ(Row(0).GaugeText->text(), LangLocalizer::Loc("mission.complete"));
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test. The remaining time after the prefix changes, so the whole text cannot be compared.
    EXPECT_EQ(Row(0).MissionText->text().rfind(LangLocalizer::Loc("mission.limit"), 0), 0u)
        << "the completed slot keeps counting down: " << Row(0).MissionText->text();
}

TEST_F(MissionPanelScenarioTest, AMissionCompletedInAMatchPaysOnceFliesItsStarsAndThenTheResultLeadsOn) {
    Mission& play = Slot(0);
    // The setup below works only if a played match advances slot 0, so the mission type is checked
    // first.
    ASSERT_EQ(play.missionObject->missionType, MissionObject::MissionType::PlayGames);
    const int target = play.missionObject->targetValue;
    const int reward = play.missionObject->rewardScore;
    // With a target of 3, for example, the value becomes 2 and the one match that follows brings
    // it to 3.
    play.value = target - 1;  // one match short
    LoseAMatch();
    // Read once the result is reached but before the panel opens, so the difference measured below
    // is the mission's reward alone.
    const int beforePanel = Score().Exp();
    ASSERT_TRUE(RunUntil([] { return Shown(&Panel()); }, 10)) << "the result opens the panel after its stars";
    EXPECT_FALSE(Shown(Panel().BackgroundImage.Get()));
    EXPECT_EQ(Score().Exp(), beforePanel + reward) << "paid as the panel opens";
    EXPECT_TRUE(play.IsComplete());
    EXPECT_FALSE(Shown(ResultUI::Find()->ContinueButtonNew.Get()));
    // Row 0 counts up from where it stood at the match start and is reached 2 s in; its stars follow.
    RunSeconds(1.9f);
    EXPECT_NE(Row(0).GaugeText->text(), LangLocalizer::Loc("mission.complete"));
    // The two checks fall at about 1.9 s and 2.1 s after the panel opened, one on each side of the
    // moment the gauge fills.
    RunSeconds(0.2f);
    EXPECT_EQ(Row(0).GaugeText->text(), LangLocalizer::Loc("mission.complete"));
    EXPECT_EQ(Row(0).TextSkipButton->text(), LangLocalizer::Loc("tournament.next"));
    ASSERT_TRUE(RunUntil([&] { return FlyingStars() > 0; }, 1.0f));
    ContinueToTitle();
    EXPECT_FALSE(Shown(&Panel()));
    // Read again after the stars, the continue button and the return to the title, so a second
    // payment at any of these steps would show.
    EXPECT_EQ(Score().Exp(), beforePanel + reward) << "paid once";

    // On the title the completed mission counts down to midnight.
    Tap(*title->MissionButton);
    EXPECT_EQ(Row(0).MissionText->text().rfind(LangLocalizer::Loc("mission.limit"), 0), 0u) << Row(0).MissionText->text();
    Tap(*Panel().TapAreaButton);
}

TEST_F(MissionPanelScenarioTest, AfterTheFirstMatchesASkipThroughARewardedAdPaysAnOpenMissionAndFlipsToANewOne) {
    // Each round goes all the way back to the title, because LoseAMatch starts from the title's
    // start button.
    for (int match = 0; match < 3; ++match) {
        LoseAMatch();
        ContinueToTitle();
    }
    // The skip button stays hidden up to and including this number of plays, hence the strict
    // comparison. It guards the test's premise: were the constant raised, the failure would show
    // here and not at the button.
    ASSERT_GT(Score().PlayCount(), MissionGauge::SkipHiddenUpToPlays);
    LoseAMatch();
    ASSERT_TRUE(RunUntil([] { return Shown(&Panel()); }, 10));
    // Lets the rows finish counting before a skip button is looked for.
    RunSeconds(3.0f);
    // The matches played so far may have completed some missions, so the first open slot is
    // searched for; -1 means that none was left.
    int open = -1;
    for (int i = 0; i < MissionCompleteUI::RowCount && open < 0; ++i) {
        if (!Slot(i).IsComplete()) open = i;
    }
    ASSERT_GE(open, 0);
    ASSERT_TRUE(Shown(Row(open).SkipButton.Get()));
    const MissionObject* skipped = Slot(open).missionObject.get();
    const int exp = Score().Exp();
    Tap(*Row(open).SkipButton);
    // The slot pointing to another mission object is the sign that the ad has paid and the
    // replacement has happened.
    ASSERT_TRUE(RunUntil([&] { return Slot(open).missionObject.get() != skipped; }, 5)) << "the ad's reward";
    EXPECT_EQ(Score().Exp(), exp + skipped->rewardScore);
    // The new mission starts from nothing and takes over no progress from the skipped one.
    EXPECT_EQ(Slot(open).value, 0);
    // The stars fly, then the row flips over to the new mission.
    ASSERT_TRUE(RunUntil([&] { return Row(open).MissionText->text() == Slot(open).GetDescription(); }, 5));
    RunSeconds(0.6f);
    EXPECT_TRUE(Shown(Row(open).SkipButton.Get()));
    // The same sum as before the flip: neither the stars nor the new row may add to it.
    EXPECT_EQ(Score().Exp(), exp + skipped->rewardScore) << "one ad, one replacement";
}

}  // namespace
