// The gallery: the screens a player meets in one session, drawn for real (OpenGL on the offscreen driver) in the
// real scene, in English, Japanese and Chinese, reached through the screens' own buttons where a player would press
// them. Each frame is saved to $TUNDRIX_SCREENSHOT_DIR (scripts/screenshots points it at docs/screenshots), else to
// a folder under the system's temporary folder, and checked: the widgets the screen is about are up, and every
// text on it is whole, inside its rectangle and legible over what is behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/stage/stage_score_manager.h"
#include "game/testing/language_screenshot_fixture.h"
#include "game/testing/offscreen_screen.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/ingame/count_down_ui.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/ingame/ingame_praise_popup.h"
#include "screens/popups/rank_up_popup.h"
#include "screens/rank/rank_icons.h"
#include "screens/result/result_ui.h"
#include "services/ads/ad_manager.h"

namespace {

using S = StateManager;

constexpr int kBots = 5;
constexpr int kMatchSeconds = 20;

class GalleryScreenshotTest : public LanguageScreenshotFixture {
  protected:
    // Saves the frame as NAME-LANGUAGE.png, then checks it.
    void Shot(const std::string& name, const std::vector<std::string>& mustShow) {
        LanguageScreenshotFixture::Shot(name);
        Check(name, mustShow);
    }
    // Checks the frame just drawn: the named objects are up and its texts read.
    void Check(const std::string& name, const std::vector<std::string>& mustShow) {
        for (const std::string& object : mustShow) {
            const engine::GameObject* found = Find(object);
            EXPECT_TRUE(found && found->activeInHierarchy()) << name << ": " << object << " is not up";
        }
        OffscreenScreen::ExpectTextsRead(name);
    }
};

TEST_P(GalleryScreenshotTest, EveryScreenOfASessionShowsItsWidgetsWithTextsThatRead) {
    auto& ads = Corvane::Ads::AdManager::Instance();
    ASSERT_TRUE(SecondsUntil(15, [&] { return S::Current() == &S::Title && ads.IsRewardBasedVideoLoaded(); }));
    RunSeconds(0.5f);
    Shot("title", {"Canvas/TitleUI/OldUI/StartGameButton"});
    // The other layout, as the level setting shows it.
    engine::GameObject* oldLayout = Find("Canvas/TitleUI/OldUI");
    engine::GameObject* newLayout = Find("Canvas/TitleUI/NewUI");
    ASSERT_TRUE(oldLayout && newLayout);
    const bool newShown = newLayout->activeSelf();
    oldLayout->SetActive(newShown);
    newLayout->SetActive(!newShown);
    RunSeconds(0.3f);
    Shot("title-other-layout", {"Canvas/TitleUI/NewUI/StartButton"});
    oldLayout->SetActive(!newShown);
    newLayout->SetActive(newShown);
    RunSeconds(0.3f);

    S::Instance().ShiftTo(S::StatisticsUI);
    RunSeconds(0.7f);  // the panel slides in
    Shot("statistics", {"Canvas/StatisticsUI/Base"});
    S::Instance().ShiftTo(S::Title);
    RunSeconds(0.7f);
    S::Instance().ShiftTo(S::SettingUI);
    RunSeconds(0.7f);
    Shot("settings", {"Canvas/SettingUI/Base"});
    S::Instance().ShiftTo(S::Title);
    RunSeconds(0.7f);

    Corvane::StageSystem::StageScoreManager::Default().StartStage(ScoreManager::AllMatchesStage);
    SettingManager& settings = SettingManager::Instance();
    SetTuningValue(settings, "enable_matching_ui", true);
    SetTuningValue(settings, "enable_timer_new", true);
    SetTuningValue(settings, "enable_halftime_new", true);
    SetTuningValue(settings, "enable_intersticial_before_halftime", false);
    SetTuningValue(settings, "time_of_one_play_new", kMatchSeconds);
    GameRuleController& rules = GameRuleController::Instance();
    rules.defaultEnemyNum = kBots;
    rules.CheckRankEnemyNum(false);
    ASSERT_TRUE(Tap("Canvas/TitleUI/OldUI/StartGameButton"));
    ASSERT_TRUE(SecondsUntil(8, [] { return S::Current() == &S::Matching; }));
    RunSeconds(3.0f);
    // The matching screen's frame is the in-game screenshot test's, taken once every bot has joined.
    RunFrames(1);
    Check("matching", {"Canvas/MatchingUI/TextMatching", "Canvas/MatchingUI/MatchingPlayersBase"});

    ASSERT_TRUE(SecondsUntil(8, [] { return S::Current() == &S::CountDown; }));
    CountDownUI& countDown = CountDownUI::Instance();
    ASSERT_TRUE(SecondsUntil(
        3, [&] { return countDown.textReady.Get() && countDown.textReady.Get()->gameObject().activeInHierarchy(); }));
    RunSeconds(0.8f);  // the word has grown in
    Shot("countdown", {"Canvas/CountDownUI/ReadyText", "Canvas/InGameUI/TimerUI"});

    ASSERT_TRUE(SecondsUntil(8, [] { return S::Current() == &S::Game; }));
    rules.ChangeAllEnemiesAI(AIInputWrapper::AiType::Stay);
    InGameUI& hud = InGameUI::Instance();
    ASSERT_FALSE(rules.ActiveEnemies().empty());
    RunSeconds(1.0f);
    hud.praisePopup.Get()->ActiveBlowingPopup(*rules.ActiveEnemies().front().Get(), 12.5f);
    RunSeconds(0.6f);
    Shot("ingame-praise", {"Canvas/InGameUI/IngamePraisePopup", "Canvas/InGameUI/KillCountText"});
    EXPECT_TRUE(hud.praisePopup.Get()->gameObject().activeInHierarchy());

    ASSERT_TRUE(SecondsUntil(kMatchSeconds, [&] { return !hud.IsHalfTimeBefore(); }));
    ASSERT_TRUE(SecondsUntil(2, [&] { return hud.BiggerRejectButton->gameObject().activeInHierarchy(); }));
    RunSeconds(1.0f);  // the panel's title and buttons have grown in
    Shot("halftime", {"Canvas/InGameUI/HalftimeUI/HalftimeTitle", "Canvas/InGameUI/HalftimeUI/BiggerAcceptButton",
                      "Canvas/InGameUI/HalftimeUI/BiggerRejectButton"});
    Tap(*hud.BiggerRejectButton);
    ASSERT_TRUE(SecondsUntil(6, [&] { return !hud.HalftimeUI->activeInHierarchy(); }));
    ASSERT_TRUE(SecondsUntil(4, [] { return engine::Time::TimeScale() == 1.0f; }));
    RunSeconds(1.5f);  // the second countdown's word has gone

    // Every bot out (a copy of the list: each knock-out leaves it): the human wins.
    const auto bots = rules.ActiveEnemies();
    for (const auto& ref : bots) {
        if (BallHolderController* bot = ref.Get()) {
            bot->LifeCount = 0;
            bot->Fall();
        }
    }
    ASSERT_TRUE(SecondsUntil(5, [] { return S::Current() == &S::Success; })) << S::Current()->Name();
    RunSeconds(0.8f);
    Shot("success", {"Canvas/SuccessUI/Header/Victory"});
    ASSERT_TRUE(SecondsUntil(8, [] { return S::Current() == &S::Result; }));
    ResultUI* result = ResultUI::Find();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(SecondsUntil(5, [&] { return result->ContinueButton->gameObject().activeInHierarchy(); }));
    RunSeconds(1.0f);
    // The won result's frame is the result screenshot test's, with a longer list.
    RunFrames(1);
    Check("result-win", {"Canvas/ResultUI/OldUI/UIforTop/OrderHeaderBase", "Canvas/ResultUI/OldUI/ContinueButton"});

    // The win's experience raised the rank: the next title opens with the rank-up popup.
    Tap(*result->ContinueButton);
    ASSERT_TRUE(SecondsUntil(15, [] { return S::Current() == &S::Title; })) << S::Current()->Name();
    // The roll passes every rank on the way; the frame is its end, the new rank's icon landed in the window.
    RankUpPopup& popup = RankUpPopup::Instance();
    const int rank = ScoreManager::Instance().Rank();
    ASSERT_TRUE(SecondsUntil(8, [&] { return popup.RankName->text() == popup.MakeRankName(rank); }));
    RunSeconds(1.2f);  // the landing bounce
    Shot("rank-up-popup", {"Canvas/RankUpView/RankUpPopup", "Canvas/RankUpView/RankUpPopup/CloseButton"});
    EXPECT_EQ(popup.RankIconOfRankUp->sprite(), RankIcons::Instance().GetImageFromIdx(rank));
    const auto icon = static_cast<const engine::RectTransform&>(popup.RankIconOfRankUp->transform()).GetWorldCorners();
    const auto window = static_cast<const engine::RectTransform&>(*popup.RankIconOfRankUp->transform().parent())
                            .GetWorldCorners();
    EXPECT_TRUE(icon[0].x >= window[0].x - 1 && icon[2].x <= window[2].x + 1) << "the icon stands in its window";
}

INSTANTIATE_TEST_SUITE_P(Languages, GalleryScreenshotTest, ::testing::Values("en", "ja", "zh"));

}  // namespace
