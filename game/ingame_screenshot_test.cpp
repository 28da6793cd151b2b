// The match displays drawn for real (OpenGL on the offscreen driver) in the real scene, in English, Japanese and
// Chinese: the matching tiles once every bot has joined, the match with its name labels and edge arrows, and the
// revive offer. The images go to $TUNDRIX_SCREENSHOT_DIR, else to a folder under the system's temporary folder,
// for a person to look at; the test checks that the pieces they show are up and that their texts read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/window/offscreen_test_support.h"
#include "framework/stage/stage_score_manager.h"
#include "game/testing/game_scene_fixture.h"
#include "game/testing/screen_legibility.h"
#include "game/testing/screenshot_file.h"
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

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kBots = 5;

class InGameScreenshotTest : public GameSceneFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        window = engine::testing::OpenOffscreenWindow(kWidth, kHeight, &why);
        if (!window)
            GTEST_SKIP() << "no offscreen OpenGL: " << why;
        engine::Platform::Values().systemLanguage = GetParam();
        GameSceneFixture::SetUp();
        // Drawn for real instead of through the headless program's null renderer.
        if (engine::RenderSystem* headless = presentation.renderSystem())
            loop.RemoveSystem(*headless);
        renderer = std::make_unique<engine::RenderSystem>(scene, window->backend());
        loop.AddSystem(*renderer);
        recording = std::make_unique<screen_legibility::LegibilityRecording>();
    }
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}},
                        {"ad_mediation", {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", 1}}}});
    }
    void TearDown() override {
        recording.reset();
        if (renderer)
            loop.RemoveSystem(*renderer);
        if (window)
            GameSceneFixture::TearDown();
    }

    template <typename F>
    bool SecondsUntil(float s, F done) {
        for (float t = 0; t < s && !done(); t += FrameSeconds)
            RunFrames(1);
        return done();
    }

    void Shot(const std::string& name) {
        RunFrames(1);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(window->backend().ReadPixels(rgba, w, h));
        std::string error;
        EXPECT_TRUE(screenshot_file::Save(name + "-" + GetParam() + ".png", rgba, w, h,
                                          std::filesystem::temp_directory_path() / "tundrix-screens", &error))
            << error;
        for (const std::string& fault : screen_legibility::Faults(w, h))
            ADD_FAILURE() << name << ": " << fault;
    }

    std::string why;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<screen_legibility::LegibilityRecording> recording;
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
    RunSeconds(1.5f);
    Shot("ingame");
    InGameUI& hud = InGameUI::Instance();
    for (const auto& label : hud.NameLabels())
        EXPECT_TRUE(label->gameObject().activeInHierarchy());
    EXPECT_EQ(hud.DirectionGuides().size(), static_cast<size_t>(kBots));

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
