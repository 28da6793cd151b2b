#include "game/prefabs/ad_prefabs.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/ui_test_support.h"
#include "framework/core/runtime_initializer.h"
#include "framework/core/settings_object.h"
#include "framework/storage/test_storage.h"
#include "sdk/test_support.h"
#include "services/ads/ad_manager.h"
#include "services/ads/dummy_ad_mediation.h"
#include "services/analytics/analytics_manager.h"

namespace {

using Corvane::Ads::AdManager;
using Corvane::Ads::AdReward;
using Corvane::Ads::DummyAds;

// A development build in dummy mode, with the game's overlay template and a screen to tap on.
class DummyAdsTest : public ::testing::Test {
protected:
    DummyAdsTest() {
        Clean();
        Corvane::RuntimeInitializer::SetConsentStandInActivated(true);
        engine::Platform::Values().isDevelopmentBuild = true;
        AdPrefabs::Register();
        world.MakeEventSystem();
    }
    ~DummyAdsTest() override {
        Clean();
        Corvane::RuntimeInitializer::SetConsentStandInActivated(false);
    }
    static void Clean() {
        Corvane::SettingsObjects::ResetAll();
        Corvane::Analytics::AnalyticsManager::ResetInstance();
    }

    AdManager& Ads() { return AdManager::Instance(); }
    DummyAds* Overlay() {
        auto* dummy = dynamic_cast<Corvane::Ads::DummyAdMediation*>(Ads().Mediation());
        return dummy ? dummy->Overlay() : nullptr;
    }
    std::string Title() {
        return Overlay()->transform().Find(DummyAds::LabelPath)->gameObject().GetComponent<engine::Text>()->text();
    }
    // The close button sits in the top right corner of the reference screen, 90 units in from each edge.
    void TapClose() { world.Tap({540 - 45, 960 - 45}); }

    Corvane::Storages::TestStorage storage;
    sdk::testing::StandInsReset standIns;
    engine::testing::UiWorld world;
};

TEST_F(DummyAdsTest, DummyAdsLoadOnTheFirstRunsOfTheLoadRoutineAndCloseThroughTheOverlaysButton) {
    Ads().usesBanner = false;
    Ads().InitAdMediation();
    ASSERT_TRUE(Ads().IsInitedAdMediation());  // the dummy adapter is ready at once
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(Overlay()->IsShown());
    Ads().InitAdUnits();
    world.Frames(5 * 60 + 2);
    EXPECT_TRUE(Ads().IsRewardBasedVideoLoaded());
    EXPECT_FALSE(Ads().IsInterstitialLoaded());
    world.Frames(5 * 60);
    EXPECT_TRUE(Ads().IsInterstitialLoaded());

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
    EXPECT_EQ(Ads().GetTotalImpressionsOfInterstitials(), 1);
    EXPECT_EQ(Ads().GetTotalImpressionsOfRewardedVideos(), 1);
}

}  // namespace
