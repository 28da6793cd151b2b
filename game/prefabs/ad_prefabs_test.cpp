/*
 * Runs the ad manager against the dummy adapter and the registered overlay templates, in a small
 * UI world stepped frame by frame. Loads, taps and callbacks all happen inside those frames, so
 * the frame counts in the tests are part of what they check. The manager, the settings and the
 * display metrics are shared state that outlives a test, so the fixtures reset them before and
 * after. One group covers the full-screen ads, the other the strip behind the banner and the
 * advertising identifier.
 */
#include "game/prefabs/ad_prefabs.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/log/log.h"
#include "engine/ui/ui_test_support.h"
#include "framework/core/settings_object.h"
#include "framework/storage/test_storage.h"
#include "framework/ui/screen_utility.h"
#include "framework/ui/ui_extensions.h"
#include "sdk/sdk_config.h"
#include "sdk/test_support.h"
#include "services/ads/ad_manager.h"
#include "services/ads/banner_background.h"
#include "services/ads/dummy_ad_mediation.h"
#include "services/analytics/analytics_manager.h"

namespace {

using Corvane::Ads::AdManager;
using Corvane::Ads::AdReward;
using Corvane::Ads::DummyAds;

// A development build in dummy mode, with the game's overlay template and a screen to tap on.
class DummyAdsTest : public ::testing::Test {
  protected:
    // Cleans first, so that the manager starts from fresh settings, and registers the templates
    // before any test initialises ads, which is when the overlay gets loaded. The consent check
    // answers true so that ads are not held back.
    DummyAdsTest() {
        Clean();
        Corvane::Ads::AdManager::ConsentDecidedCheck() = [] { return true; };
        engine::Platform::Values().isDevelopmentBuild = true;
        AdPrefabs::Register();
        world.MakeEventSystem();
    }
    ~DummyAdsTest() override {
        Clean();
        // The check is a static hook, so it would carry over into later tests if it were left set.
        Corvane::Ads::AdManager::ConsentDecidedCheck() = nullptr;
    }
    static void Clean() {
        Corvane::SettingsObjects::ResetAll();
        Corvane::Analytics::AnalyticsManager::ResetInstance();
    }

    AdManager& Ads() { return AdManager::Instance(); }
    DummyAds* Overlay() {
        // Null when there is no adapter yet or when it is not the dummy one; Title and the taps on
        // the overlay need a result that is not null.
        auto* dummy = dynamic_cast<Corvane::Ads::DummyAdMediation*>(Ads().Mediation());
        return dummy ? dummy->Overlay() : nullptr;
    }
    std::string Title() {
        return Overlay()->transform().Find(DummyAds::LabelPath)->gameObject().GetComponent<engine::Text>()->text();
    }
    // The close button sits in the top right corner of the reference screen, 90 units in from each edge.
    void TapClose() { world.Tap({540 - 45, 960 - 45}); }

    // Members are destroyed in reverse order, so the UI world goes first and the storage outlives
    // everything built on it.
    Corvane::Storages::TestStorage storage;
    sdk::testing::StandInsReset standIns;
    engine::testing::UiWorld world;
};

TEST_F(DummyAdsTest, DummyAdsLoadOnTheFirstRunsOfTheLoadRoutineAndCloseThroughTheOverlaysButton) {
    // Without a banner the load routine has only the rewarded ad and the interstitial to go
    // through.
    Ads().usesBanner = false;
    Ads().InitAdMediation();
    ASSERT_TRUE(Ads().IsInitedAdMediation());  // the dummy adapter is ready at once
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(Overlay()->IsShown());
    Ads().InitAdUnits();
    // 302 frames are just over five seconds at 60 a second: enough for the first load but not for
    // the second, which needs the next 300.
    world.Frames(5 * 60 + 2);
    EXPECT_TRUE(Ads().IsRewardBasedVideoLoaded());
    EXPECT_FALSE(Ads().IsInterstitialLoaded());
    world.Frames(5 * 60);
    EXPECT_TRUE(Ads().IsInterstitialLoaded());

    // Stays empty unless the callback runs, so the check below proves that the reward was
    // delivered before it looks at the contents.
    std::optional<AdReward> paid;
    Ads().ShowRewardBasedVideo([&](const AdReward& r) { paid = r; });
    ASSERT_TRUE(Overlay()->IsShown());
    EXPECT_EQ(Title(), "Dummy Rewarded Ad");
    TapClose();
    world.Frames(2);
    EXPECT_FALSE(Overlay()->IsShown());
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->Label, "Dummy");
    EXPECT_EQ(paid->Amount, 1);

    bool closed = false;
    Ads().ShowInterstitialWithKey("k", [&] { closed = true; });
    ASSERT_TRUE(Overlay()->IsShown());
    EXPECT_EQ(Title(), "Dummy Interstitial Ad");
    TapClose();
    world.Frames(2);
    EXPECT_FALSE(Overlay()->IsShown());
    EXPECT_TRUE(closed);
    // Each format keeps its own count: one showing of each must leave both at 1.
    EXPECT_EQ(Ads().GetTotalImpressionsOfInterstitials(), 1);
    EXPECT_EQ(Ads().GetTotalImpressionsOfRewardedVideos(), 1);
}

class BannerBackgroundTest : public DummyAdsTest {
  protected:
    // The base constructor has already run here, and the metrics are reset at both ends because
    // these tests change the screen's values.
    BannerBackgroundTest() { Corvane::UI::DisplayMetricsUtil::ResetForTests(); }
    ~BannerBackgroundTest() override { Corvane::UI::DisplayMetricsUtil::ResetForTests(); }

    Corvane::Ads::BannerBackground& Backdrop() {
        auto* backdrop = Ads().BannerBackground();
        // An EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_NE(backdrop, nullptr);
        return *backdrop;
    }
};

TEST_F(BannerBackgroundTest, ATransparentColourPaintsWhiteAndACentredBannerShowsOnlyTheInnerCover) {
    engine::Platform::Values().isDevelopmentBuild = false;
    Ads().bannerPosition = Corvane::Ads::AdPosition::Centered;
    // A fully clear colour would leave the strip invisible, so it falls back to white.
    Backdrop().Show(engine::Color::Clear());
    EXPECT_TRUE(Backdrop().gameObject().activeSelf());
    EXPECT_EQ(Backdrop().CurrentColor(), engine::Color::White());
    EXPECT_EQ(Backdrop().InnerCover()->color(), engine::Color::White());
    EXPECT_TRUE(Backdrop().InnerCover()->gameObject().activeSelf());
    EXPECT_FALSE(Backdrop().OuterCover()->gameObject().activeSelf());

    // At the top there is a screen edge to reach, so the outer cover joins in and takes the same
    // colour.
    Ads().bannerPosition = Corvane::Ads::AdPosition::TopCenter;
    Backdrop().Show(engine::Color::Red());
    EXPECT_EQ(Backdrop().OuterCover()->color(), engine::Color::Red());
    EXPECT_TRUE(Backdrop().OuterCover()->gameObject().activeSelf());
    Backdrop().Hide();
    EXPECT_FALSE(Backdrop().gameObject().activeSelf());
}

TEST_F(BannerBackgroundTest, AnAdapterThatAsksForABackdropGetsItWhenItsBannerLoadsAndLosesItWithTheBanner) {
    Ads().InitAdMediation();  // the dummy adapter, whose banners load at once
    // Set before the ad units start loading, because the backdrop is asked for when the banner
    // loads.
    Ads().Mediation()->ShouldShowCorvCommonBannerBackground = true;
    Ads().bannerBackgroundColor = engine::Color::Blue();
    // Leaves ShowBannerWithKey as the only thing that brings up the banner.
    Ads().showsBannerOnOpen = false;
    Ads().InitAdUnits();
    bool shown = false;
    Ads().ShowBannerWithKey("strip", Corvane::Ads::AdPosition::TopCenter, [&] { shown = true; });
    world.Frames(3 * 5 * 60 + 2);  // the banner load comes third, after the rewarded and interstitial loads
    ASSERT_TRUE(shown);
    auto* backdrop = Ads().BannerBackground();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->gameObject().activeSelf());
    EXPECT_EQ(backdrop->CurrentColor(), engine::Color::Blue());
    Ads().HideBanner();
    EXPECT_FALSE(backdrop->gameObject().activeSelf());
    // A Ref notices when its object is destroyed. The frame after DestroyBanner lets the removal
    // take place before the Ref is tested.
    engine::Ref<Corvane::Ads::BannerBackground> made(backdrop);
    Ads().DestroyBanner();
    world.Frame();
    EXPECT_FALSE(made);
}

TEST_F(BannerBackgroundTest, OnAndroidTheBannerHeightStepsUpOnePixelAboveFourAndSevenHundredTwentyUnits) {
    engine::Platform::Values().isDevelopmentBuild = false;
    engine::Platform::Values().dpi = 160;  // one pixel a unit, so DpToPx(400) is 400.5
    // Each pair of heights stands on either side of a step. 400 is not above 400.5 and gives 32.5,
    // while 401 is and gives 50.5; 720 and 721 do the same around 720.5. The results carry the
    // same extra half, from 32, 50 and 90.
    const std::pair<int, float> cases[] = {{400, 32.5f}, {401, 50.5f}, {720, 50.5f}, {721, 90.5f}};
    for (const auto& [screenHeight, expected] : cases) {
        engine::Platform::Values().screenHeight = screenHeight;
        Corvane::UI::DisplayMetricsUtil::ResetForTests();
        EXPECT_EQ(Corvane::Ads::BannerBackground::CalcBannerHeight(), expected) << screenHeight;
    }
    Ads().bannerPosition = Corvane::Ads::AdPosition::BottomCenter;
    Backdrop().Show(engine::Color::White());
    // The screen height is still 721 from the last case, so the cover must have the tallest of the
    // three heights.
    EXPECT_EQ(Corvane::UI::UIExtensions::GetDeltaHeight(*Backdrop().InnerCover()), 90.5f);
}

TEST_F(BannerBackgroundTest, TheAdvertisingIdentifierReachesItsCallerAndAnErrorIsLogged) {
    // Identifier and error are supplied together, so one call has to produce both the callback and
    // the log line.
    sdk::SdkConfig::UseSettings(engine::Json::parse(
        R"({"device": {"advertising_id": "38400000-8cf0-11bd-b23e-10b96e40000d", "advertising_id_error": "limited"}})"));
    std::vector<std::string> errors;
    // The sink writes into a local vector, so the previous sink is put back before the checks and
    // before that vector goes out of scope.
    auto previous = engine::Log::SetSink([&errors](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error)
            errors.emplace_back(text);
    });
    std::string id;
    Ads().GetAdversitingID([&](const std::string& got) { id = got; });
    world.Frame();
    engine::Log::SetSink(previous);
    EXPECT_EQ(id, "38400000-8cf0-11bd-b23e-10b96e40000d");
    // Comparing the whole vector also fails on a second error line, not just on a missing one.
    EXPECT_EQ(errors, (std::vector<std::string>{"ERROR: limited"}));
}

}  // namespace
