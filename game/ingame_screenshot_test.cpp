// The match displays drawn for real (OpenGL on the offscreen driver) in the real scene, in English, Japanese and
// Chinese: the matching tiles once every bot has joined, the match with its name labels and edge arrows, and the
// revive offer. The images go to $TUNDRIX_SCREENSHOT_DIR, else to a folder under the system's temporary folder,
// for a person to look at; the test checks that the pieces they show are up and that their texts read.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "framework/stage/stage_score_manager.h"
#include "game/testing/language_screenshot_fixture.h"
#include "game/testing/offscreen_screen.h"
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

constexpr int kBots = 5;

class InGameScreenshotTest : public LanguageScreenshotFixture {
  protected:
    // Saves the frame as NAME-LANGUAGE.png and checks that its texts read.
    void Shot(const std::string& name) {
        LanguageScreenshotFixture::Shot(name);
        OffscreenScreen::ExpectTextsRead(name);
    }
};

TEST_P(InGameScreenshotTest, TheMatchingTilesTheLabelsAndArrowsAndTheReviveOfferDraw) {
    auto& ads = Corvane::Ads::AdManager::Instance();
    ASSERT_TRUE(SecondsUntil(15, [&] { return S::Current() == &S::Title && ads.IsRewardBasedVideoLoaded(); }));
    Corvane::StageSystem::StageScoreManager::Default().StartStage(ScoreManager::AllMatchesStage);  // the clock shows
    SetTuningValue(SettingManager::Instance(), "enable_matching_ui", true);
    GameRuleController& rules = GameRuleController::Instance();
    rules.defaultEnemyNum = kBots;
    rules.CheckRankEnemyNum(false);
    auto* matching = scene.FindObjectOfType<MatchingUI>(true);
    ASSERT_NE(matching, nullptr);

    ASSERT_TRUE(Tap("Canvas/TitleUI/OldUI/StartGameButton"));
    ASSERT_TRUE(SecondsUntil(8, [&] {
        return matching->Tiles().size() > static_cast<size_t>(kBots) &&
               matching->Tiles()[kBots]->gameObject().activeInHierarchy();
    }));
    RunSeconds(0.3f);  // the last tile has grown
    Shot("matching");
    for (int i = 0; i <= kBots; ++i)
        EXPECT_TRUE(matching->NameLines()[i]->gameObject().activeInHierarchy()) << i;

    ASSERT_TRUE(SecondsUntil(8, [] { return S::Current() == &S::Game; }));
    rules.ChangeAllEnemiesAI(AIInputWrapper::AiType::Stay);
    // Three bots crowd beside the human, clear of its ball, the others stay where they came in.
    const engine::Vector3 middle = rules.Player()->transform().position();
    const engine::Vector3 huddle[] = {{2, 0, 0}, {-2, 0, 0.3f}, {0.8f, 0, 1.6f}};
    for (size_t i = 0; i < std::size(huddle); ++i) {
        BallHolderController& bot = *rules.ActiveEnemies()[i];
        bot.initAttitude(middle + huddle[i], engine::math::Identity());
        if (engine::Rigidbody* body = bot.rigidbody())
            body->SetVelocity(engine::Vector3(0));  // standing, not still rolling from where it was
    }
    RunSeconds(1.5f);
    Shot("ingame");
    InGameUI& hud = InGameUI::Instance();
    const auto& labels = hud.NameLabels();
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(labels[i]->gameObject().activeInHierarchy());
        for (size_t k = 0; k < i; ++k)
            EXPECT_FALSE(labels[i]->ScreenBounds().Overlaps(labels[k]->ScreenBounds()))
                << labels[i]->text->text() << " over " << labels[k]->text->text();
    }
    EXPECT_EQ(hud.DirectionGuides().size(), static_cast<size_t>(kBots));
    // The arrows at the screen's edge keep their names off each other.
    const auto& guides = hud.DirectionGuides();
    for (size_t i = 0; i < guides.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            if (!guides[i]->AtEdge() || !guides[k]->AtEdge())
                continue;
            EXPECT_FALSE(guides[i]->ScreenBounds().Overlaps(guides[k]->ScreenBounds()))
                << guides[i]->text << " over " << guides[k]->text;
        }
    }

    BallHolderController& human = *rules.Player();
    human.LifeCount = 0;  // the spare life the title may have given is gone
    human.initAttitude({0, -9, 0}, engine::math::Identity());
    ASSERT_TRUE(SecondsUntil(1, [&] { return hud.ReviveUI->activeInHierarchy(); }));
    RunSeconds(2.6f);  // the reject button and the countdown's first number are up
    Shot("revive");
    EXPECT_EQ(hud.TextReviveAcceptButton->text(), LangLocalizer::Loc("ingame.goback"));
    EXPECT_TRUE(hud.ReviveRejectButton->gameObject().activeInHierarchy());
    EXPECT_TRUE(hud.TimeLimitText->gameObject().activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Languages, InGameScreenshotTest, ::testing::Values("en", "ja", "zh"));

}  // namespace
