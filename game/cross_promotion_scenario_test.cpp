// The real scene, started as the program starts it: the title shows the cross-promotion panel playing a shipped
// clip, a tap on it opens that app's tracking link, and the start button takes the panel away with the lobby.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/video_player.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/settings_object.h"
#include "framework/storage/test_storage.h"
#include "game/game_scene.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "screens/title/title_ui.h"
#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "services/cross_promotion/cross_promotion_ad_player.h"

namespace {

using Corvane::CrossPromotion::CrossPromotionAdPlayer;
using S = StateManager;

class CrossPromotionScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Platform::Reset();
        engine::Input::Reset();
        S::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
        sdk::SdkConfig::UseSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}}});
        loop.AddSystem(input);
        loop.AddSystem(renderer);
        loop.AddSystem(tweens);
        LoadGameScene(scene);
    }
    void TearDown() override {
        sdk::StandIns::ResetAll();
        sdk::SdkConfig::Reset();
        S::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
        engine::Input::Reset();
        engine::Platform::Reset();
    }

    void Seconds(float s) { loop.RunFrames(static_cast<long>(s * 60 + 0.5f), 1.0f / 60); }
    void Tap(const engine::Transform& target) {
        const auto corners = static_cast<const engine::RectTransform&>(target).GetWorldCorners();
        engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::FeedPointerDown(at);
        loop.Frame(1.0f / 60);
        engine::Input::FeedPointerUp(at);
        loop.Frame(1.0f / 60);
    }

    Corvane::Storages::TestStorage storage;
    sdk::CallRecorder calls;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::InputSystem input;
    engine::NullBackend backend;
    engine::RenderSystem renderer{scene, backend};
    engine::TweenManager tweens;
};

TEST_F(CrossPromotionScenarioTest, TheTitlePlaysAShippedClipWhoseTapOpensItsLinkAndTheStartButtonHidesIt) {
    Seconds(1.0f);
    ASSERT_EQ(S::Current(), &S::Title);
    CrossPromotionAdPlayer* panel = TitleUI::Instance().CrossPromoVideo.Get();
    ASSERT_NE(panel, nullptr);
    auto* group = panel->gameObject().GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->blocksRaycasts);
    auto* video =
        panel->transform().Find(CrossPromotionAdPlayer::VideoPath)->gameObject().GetComponent<engine::VideoPlayer>();
    ASSERT_TRUE(video->isPlaying()) << video->error();
    EXPECT_GT(video->frame(), 0);  // the pictures move on with the frames, headless too
    EXPECT_EQ(video->texture()->width(), 256);

    // Whichever app shows, its own link opens, with this app as the campaign or the bundle.
    const std::string title =
        panel->transform().Find(CrossPromotionAdPlayer::TitlePath)->gameObject().GetComponent<engine::Text>()->text();
    const std::string expected =
        title == "Lantern Hop" ? "https://app.example.net/lantern-hop?campaign=io.tundrix.game&adgroup=android"
                               : "https://track.example.com/v0/click/android/pebble-drift?advertising_id=&bundle_id="
                                 "io.tundrix.game&platform=android";
    ASSERT_TRUE(title == "Lantern Hop" || title == "Pebble Drift") << title;
    EXPECT_EQ(calls.Of("web_request", "Get").size(), 1u);  // the impression
    Tap(*panel->transform().Find(CrossPromotionAdPlayer::ButtonPath));
    EXPECT_EQ(engine::Platform::Values().openedUrls, std::vector<std::string>{expected});
    EXPECT_EQ(S::Current(), &S::Title);  // the tap stayed on the panel

    engine::GameObject* start = engine::GameObject::Find("StartGameButton");
    ASSERT_NE(start, nullptr);
    Tap(start->transform());
    EXPECT_EQ(S::Current(), &S::Matching);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);
}

}  // namespace
