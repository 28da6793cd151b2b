// The real scene, started as the program starts it, with the ad-mediation stand-in answering quickly: the title's
// start button opens the match, the matching display fills its tiles with the bots the match rules made, the in-game
// display labels them, and a human who falls off with no life left is offered the revive, accepts it with a tap,
// watches the rewarded ad and is carried back, or skips the ad and is out.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/time/time.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/companions/direction_guide.h"
#include "match/actors/companions/name_anchor.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/ingame/matching_ui.h"
#include "services/ads/ad_manager.h"

namespace {

using S = StateManager;

constexpr int kBots = 3;
constexpr float kAdSeconds = 1.0f;

class InGameScenarioTest : public GameSceneFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}},
                        {"ad_mediation",
                         {{"init_seconds", 0},
                          {"load_seconds", 0},
                          {"show_seconds", kAdSeconds},
                          {"rewarded_watch", GetParam()}}}});
    }

    template <typename F>
    bool SecondsUntil(float s, F done) {
        for (float t = 0; t < s && !done(); t += FrameSeconds)
            RunFrames(1);
        return done();
    }
};

TEST_P(InGameScenarioTest, TheBotsJoinTheTilesGetLabelsAndTheReviveOfferShowsARewardedAdBeforeCarryingTheHumanBack) {
    const bool watched = std::string(GetParam()) == "complete";
    auto& ads = Corvane::Ads::AdManager::Instance();
    ASSERT_TRUE(SecondsUntil(15, [&] { return S::Current() == &S::Title && ads.IsRewardBasedVideoLoaded(); }));
    SettingManager& settings = SettingManager::Instance();
    SetTuningValue(settings, "enable_matching_ui", true);
    GameRuleController& rules = GameRuleController::Instance();
    rules.defaultEnemyNum = kBots;
    rules.CheckRankEnemyNum(false);
    InGameUI& hud = InGameUI::Instance();
    ASSERT_EQ(hud.NameLabels().size(), static_cast<size_t>(kBots + 1));

    ASSERT_TRUE(Tap("Canvas/TitleUI/OldUI/StartGameButton"));
    ASSERT_EQ(S::Current(), &S::Matching);
    RunSeconds(0.1f);
    auto* matching = scene.FindObjectOfType<MatchingUI>(true);
    ASSERT_NE(matching, nullptr);
    const auto bots = rules.ActiveEnemies();
    ASSERT_EQ(bots.size(), static_cast<size_t>(kBots));
    ASSERT_GE(matching->NameLines().size(), static_cast<size_t>(kBots + 1));
    for (int i = 0; i < kBots; ++i) {
        EXPECT_EQ(bots[i]->transform().parent(), matching->Tiles()[i + 1].Get()) << i;
        EXPECT_EQ(matching->NameLines()[i + 1]->text(), LangLocalizer::Loc("matching.joined", bots[i]->PlayerName));
    }
    ASSERT_TRUE(SecondsUntil(8, [] { return S::Current() == &S::CountDown; }));
    RunSeconds(0.1f);
    for (int i = 0; i < kBots; ++i) {
        EXPECT_EQ(hud.NameLabels()[i + 1]->Player.Get(), bots[i].Get()) << i;
        EXPECT_EQ(hud.DirectionGuides()[i]->target.Get(), bots[i].Get()) << i;
    }
    ASSERT_TRUE(SecondsUntil(4, [] { return S::Current() == &S::Game; }));
    rules.ChangeAllEnemiesAI(AIInputWrapper::AiType::Stay);

    // Off the arena with no life left: the offer opens and the body waits.
    BallHolderController& human = *rules.Player();
    human.LifeCount = 0;  // the spare life the title may have given is gone
    human.initAttitude({0, -9, 0}, engine::math::Identity());
    ASSERT_TRUE(SecondsUntil(1, [&] { return hud.ReviveUI->activeInHierarchy(); }));
    RunSeconds(0.5f);
    ASSERT_TRUE(hud.ReviveAcceptButton->gameObject().activeInHierarchy());
    Tap(*hud.ReviveAcceptButton);
    EXPECT_FALSE(hud.ReviveUI->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), InGameUI::SlowTimeScale) << "the game waits for the ad";
    EXPECT_FALSE(human.isDead);
    RunSeconds(kAdSeconds + 0.2f);
    EXPECT_EQ(ads.GetTotalImpressionsOfRewardedVideos(), 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(human.IsRescued(), watched);
    EXPECT_EQ(human.isDead, !watched);
    EXPECT_EQ(hud.CanUseRevive(), !watched);
    EXPECT_EQ(S::Current(), watched ? &S::Game : &S::LosePlayer);
}

INSTANTIATE_TEST_SUITE_P(RewardedWatches, InGameScenarioTest, ::testing::Values("complete", "skip"));

// A match whose bots crowd round the human: their labels stand apart over the huddle, the human's where its body
// puts it, and once they have eased into place they stand still.
using InGameLabelsScenarioTest = GameSceneFixture;

TEST_F(InGameLabelsScenarioTest, TheLabelsOfAHuddleStandApartAndStillWithTheHumansOverItsBody) {
    ASSERT_TRUE(WaitForState(S::Title, 15));
    RunSeconds(1.0f);  // the title's buttons are in
    GameRuleController& rules = GameRuleController::Instance();
    rules.defaultEnemyNum = 5;
    rules.CheckRankEnemyNum(false);
    ASSERT_TRUE(Tap("Canvas/TitleUI/OldUI/StartGameButton"));
    ASSERT_TRUE(WaitForState(S::Game, 15));
    rules.ChangeAllEnemiesAI(AIInputWrapper::AiType::Stay);
    BallHolderController& human = *rules.Player();
    const engine::Vector3 middle = human.transform().position();
    // Clear of each other's bodies, not of each other's labels.
    const engine::Vector3 around[] = {{2, 0, 0}, {-2, 0, 0.3f}, {0.8f, 0, 1.6f}, {-1.2f, 0, -1.6f}, {2.2f, 0, -1.8f}};
    const auto bots = rules.ActiveEnemies();
    ASSERT_EQ(bots.size(), std::size(around));
    for (size_t i = 0; i < bots.size(); ++i)
        bots[i]->initAttitude(middle + around[i], engine::math::Identity());
    RunSeconds(1.0f);

    InGameUI& hud = InGameUI::Instance();
    const auto& labels = hud.NameLabels();
    const auto where = [&] {
        std::vector<engine::Vector3> at;
        for (const auto& label : labels)
            at.push_back(label->transform().position());
        return at;
    };
    const std::vector<engine::Vector3> settled = where();
    const engine::Vector3 feet = hud.Camera->WorldToScreenPoint(human.transform().position());
    EXPECT_NEAR(settled[0].x, feet.x, 0.01f);
    EXPECT_NEAR(settled[0].y, feet.y + NameAnchor::kRise * human.transform().localScale().y, 0.01f);
    for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t k = 0; k < i; ++k)
            EXPECT_FALSE(labels[i]->ScreenBounds().Overlaps(labels[k]->ScreenBounds()))
                << labels[i]->text->text() << " over " << labels[k]->text->text();
    }
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        const std::vector<engine::Vector3> now = where();
        // Measured from the human's label: the camera may still be gliding after the human.
        for (size_t i = 1; i < labels.size(); ++i)
            EXPECT_NEAR(now[i].y - now[0].y, settled[i].y - settled[0].y, 0.5f)
                << labels[i]->text->text() << " at frame " << frame;
    }
}

}  // namespace
