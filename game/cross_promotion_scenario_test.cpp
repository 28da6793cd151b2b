// The real scene, started as the program starts it: the title shows the cross-promotion panel playing a shipped
// clip, a tap on it opens that app's tracking link, the start button takes the panel away with the lobby, and back
// from the skin screen the panel shows again only while it is switched on and its clip plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/video_player.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/testing/game_scene_fixture.h"
#include "match/flow/state_manager.h"
#include "screens/title/title_ui.h"
#include "sdk/call_log.h"
#include "sdk/test_support.h"
#include "services/cross_promotion/cross_promotion_ad_manager.h"
#include "services/cross_promotion/cross_promotion_ad_player.h"

namespace {

using Corvane::CrossPromotion::CrossPromotionAdManager;
using Corvane::CrossPromotion::CrossPromotionAdPlayer;
using S = StateManager;

constexpr const char* kOldSkinButton = "Canvas/TitleUI/OldUI/SkinButton";
constexpr const char* kSkinBackButton = "Canvas/SkinUI/Screen/Wrap/BackButton";

class CrossPromotionScenarioTest : public GameSceneFixture {
  protected:
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}, {"values", fetched}}}});
        if (brokenClips) {
            // Every shipped app's clip replaced by bytes no decoder reads.
            const std::string corrupt = ::testing::TempDir() + "undecodable_promotion_clip.mp4";
            sdk::testing::WriteFile(corrupt, std::string(2048, '\x5a'));
            CrossPromotionAdManager& apps = CrossPromotionAdManager::Instance();
            for (auto& app : apps.presetCrossPromotionAdSettings.settings)
                app.VideoClip.path = corrupt;
            apps.LoadData();
        }
    }
    void Launch() {
        GameSceneFixture::SetUp();
        RunSeconds(1.0f);
        ASSERT_EQ(S::Current(), &S::Title);
        panel = TitleUI::Instance().CrossPromoVideo.Get();
        ASSERT_NE(panel, nullptr);
        group = panel->gameObject().GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
    }
    void SetUp() override {}
    bool PanelShown() const { return panel->gameObject().activeInHierarchy() && group->alpha == 1 && group->blocksRaycasts; }

    engine::Json fetched = engine::Json::object();
    bool brokenClips = false;
    sdk::CallRecorder calls;
    CrossPromotionAdPlayer* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(CrossPromotionScenarioTest, TheTitlePlaysAShippedClipWhoseTapOpensItsLinkAndTheStartButtonHidesIt) {
    Launch();
    EXPECT_TRUE(PanelShown());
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

    ASSERT_TRUE(Tap("Canvas/TitleUI/OldUI/StartGameButton"));
    EXPECT_EQ(S::Current(), &S::Matching);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);
}

// Back from the skin screen, by whether the panel is switched on and whether its clip can be shown.
struct AfterSkinsCase {
    const char* name;
    bool switchedOn;
    bool brokenClips;
    bool shownAfter;
};

class CrossPromotionAfterSkinsTest : public CrossPromotionScenarioTest,
                                     public ::testing::WithParamInterface<AfterSkinsCase> {};

TEST_P(CrossPromotionAfterSkinsTest, ThePanelShowsAgainOnlyWhenSwitchedOnWithAClipThatPlays) {
    const AfterSkinsCase c = GetParam();
    fetched = {{"enable_cross_platform", c.switchedOn}};
    brokenClips = c.brokenClips;
    Launch();
    if (c.switchedOn) {  // a switch fetched off takes effect from the next title on
        EXPECT_EQ(PanelShown(), c.shownAfter) << "on the title";
    }
    ASSERT_TRUE(Tap(kOldSkinButton));
    ASSERT_TRUE(WaitForState(S::SkinUI, 1));
    RunSeconds(0.5f);
    EXPECT_FALSE(PanelShown()) << "never over the skin screen";
    ASSERT_TRUE(Tap(kSkinBackButton));
    ASSERT_TRUE(WaitForState(S::Title, 2));
    RunSeconds(0.5f);
    EXPECT_EQ(PanelShown(), c.shownAfter);
}

INSTANTIATE_TEST_SUITE_P(Panels, CrossPromotionAfterSkinsTest,
                         ::testing::Values(AfterSkinsCase{"SwitchedOn", true, false, true},
                                           AfterSkinsCase{"SwitchedOff", false, false, false},
                                           AfterSkinsCase{"ClipsThatCannotBeDecoded", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
