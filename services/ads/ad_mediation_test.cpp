/*
 * Checks the base adapter's flags, events and cloning, then drives the AppLovin adapter against a
 * configurable SDK whose calls are recorded. Most SDK tests follow one path: set the SDK's answers
 * with UseSettings, build the adapter, call InitSdk, request ads, and run StepFrame so that the
 * answers arrive before anything is asserted. The settings give zero delays and answers on the
 * main thread, which keeps the outcome independent of real time. The last test needs no adapter
 * and covers the revenue record alone.
 */
#include "services/ads/ad_mediation.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "services/ads/ad_test_support.h"
#include "services/ads/applovin_ad_mediation.h"

namespace Corvane::Ads {
namespace {

// Notes what its banner flags read when the adapter is asked to destroy the banner.
class RecordingMediation final : public AdMediation {
  public:
    RecordingMediation() : AdMediation(AdMediationType::Dummy, engine::RuntimePlatform::Android) {}
    // Overrides the hook that EmitBannerFailedEvent calls, so the note captures the flags between
    // their clearing and the event.
    void DestroyBanner() override { notes.push_back(Flags("destroy")); }
    // Builds one string from the step name and the flags that are set: "destroy" alone means both
    // were already false, while "destroy loaded shown" would mean the call came too early.
    std::string Flags(const char* step) const {
        return std::string(step) + (IsBannerLoaded ? " loaded" : "") + (IsBannerShown ? " shown" : "");
    }
    std::vector<std::string> notes;
};

class AdMediationTest : public testing::AdTest {};

TEST_F(AdMediationTest, EmitsKeepTheFlagsRightBeforeRaisingTheirEvents) {
    RecordingMediation m;
    // Writes into the same list as DestroyBanner, so the list's order shows which of the two ran
    // first.
    m.OnBannerFailed.AddListener([&m](const std::string&, const std::string&) { m.notes.push_back(m.Flags("event")); });
    m.EmitBannerLoadedEvent("b");
    EXPECT_EQ(m.Flags("after load"), "after load loaded shown");
    m.EmitBannerFailedEvent("b", "FailedToLoad:no fill");
    // Checks two rules at once: destroying precedes the event, and neither note carries " loaded"
    // or " shown" although both flags were set just before.
    EXPECT_EQ(m.notes, (std::vector<std::string>{"destroy", "event"}));

    bool loadedWhenRaised = false;
    // Reads the flag from inside the listener, since a check after the emit call would also pass
    // if the flag were set too late.
    m.OnInterstitialLoaded.AddListener([&](const std::string&) { loadedWhenRaised = m.IsInterstitialLoaded(); });
    m.EmitInterstitialLoadedEvent("i");
    EXPECT_TRUE(loadedWhenRaised);
    m.EmitInterstitialShownEvent("i");
    EXPECT_TRUE(m.IsInterstitialShown);
    m.EmitInterstitialHiddenEvent("i");
    EXPECT_FALSE(m.IsInterstitialLoaded());
    EXPECT_FALSE(m.IsInterstitialShown);
    m.EmitRewardedAdLoadedEvent("r");
    m.EmitRewardedAdShownEvent("r");
    // Goes from shown straight to a playback failure without a hidden event, so the failure alone
    // has to clear both flags.
    m.EmitRewardedAdFailedToPlayEvent("r", "FailedToPlay:x");
    EXPECT_FALSE(m.IsRewardedAdLoaded());
    EXPECT_FALSE(m.IsRewardedAdShown);
}

TEST_F(AdMediationTest, ARecordClonesIntoTheAdapterOfItsKindOrIntoNothing) {
    // The padding differs on purpose: spaces on both sides, a trailing tab, and an identifier with
    // nothing to trim.
    AdMediation record(AdMediationType::ApplovinMax, engine::RuntimePlatform::Android, " b ", "i\t", "r");
    record.Trim();
    EXPECT_EQ(record.ToString(), "SDK [B:b, I:i, R:r]");
    auto clone = record.Clone();
    ASSERT_NE(clone, nullptr);
    // The class name proves that the clone is the AppLovin adapter and not another plain record,
    // which would print the same identifiers.
    EXPECT_EQ(clone->ClassName(), "ApplovinAdMediation");
    EXPECT_EQ(clone->ToString(), "SDK [B:b, I:i, R:r]");
    // This kind is a valid enum value without a case in Clone, so it takes the default branch.
    EXPECT_EQ(AdMediation(AdMediationType::AdmobOpenbidding, engine::RuntimePlatform::Android).Clone(), nullptr);
}

TEST_F(AdMediationTest, ABannerThatFailsToLoadIsDestroyedInTheSdk) {
    // A fill rate of 0 makes the load fail, and the zero delays let that answer arrive within the
    // single StepFrame below.
    sdk::SdkConfig::UseSettings(
        engine::Json::parse(R"({"ad_mediation": {"init_seconds": 0, "load_seconds": 0, "fill_rate": 0,
                                                 "answer_thread": "main"}})"));
    ApplovinAdMediation m(engine::RuntimePlatform::Android, "banner", "inter", "reward");
    bool failed = false;
    m.OnBannerFailed.AddListener([&failed](const std::string&, const std::string&) { failed = true; });
    m.InitSdk();
    m.LoadBanner(AdPosition::BottomCenter);
    StepFrame();
    ASSERT_TRUE(failed);
    // The failure event has cleared the loaded flag by the time it destroys, so this call reaches
    // the SDK only because the adapter also remembers having created the banner.
    const auto destroyed = calls.Of("ad_mediation", "DestroyBanner");
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0]["ad_unit_id"], "banner");
    // The creation mark is used up by now, so a repeated destroy has to stop inside the adapter.
    m.DestroyBanner();
    EXPECT_EQ(calls.Of("ad_mediation", "DestroyBanner").size(), 1u) << "destroyed once";
}

TEST_F(AdMediationTest, TheMakersDemoBuildTurnsOnTheSdksVerboseLoggingAndOpensItsMediationDebugger) {
    struct Case {
        const char* application;
        bool demo;
    };
    // The demo identifier counts when it matches exactly or continues after a dot. The last case
    // shares its leading letters but has no dot there, so a bare prefix comparison would fail this
    // test.
    for (const Case c : {Case{"io.tundrix.game", false}, Case{"io.corvane.demo", true},
                         Case{"io.corvane.demo.staging", true}, Case{"io.corvane.demonstration", false}}) {
        SCOPED_TRACE(c.application);
        sdk::SdkConfig::UseSettings(engine::Json::parse(
            R"({"ad_mediation": {"init_seconds": 0, "consent_dialog_state": "Applies", "answer_thread": "main"}})"));
        engine::Platform::Values().applicationIdentifier = c.application;
        // The call record outlives one pass of the loop, so without clearing it the counts would
        // include the earlier applications.
        calls.Clear();
        engine::LogCapture log;
        ApplovinAdMediation m(engine::RuntimePlatform::Android, "banner", "inter", "reward");
        m.InitSdk();
        StepFrame();
        const auto verbose = calls.Of("ad_mediation", "SetVerboseLogging");
        ASSERT_EQ(verbose.size(), c.demo ? 1u : 0u);
        if (c.demo) {
            EXPECT_EQ(verbose[0]["enabled"], true);
        }
        EXPECT_EQ(calls.Of("ad_mediation", "ShowMediationDebugger").size(), c.demo ? 1u : 0u);
        // The consent setting is the same for all four applications, so the log line depends on
        // the demo check alone.
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "ConsentDialogState: Applies"), c.demo);
    }
}

TEST_F(AdMediationTest, EveryKnownBannerPositionKeepsItsNameAndAnyOtherIsCentred) {
    using P = sdk::AdMediationSdk::BannerPosition;
    const std::pair<AdPosition, P> cases[] = {
        {AdPosition::TopLeft, P::TopLeft},         {AdPosition::TopCenter, P::TopCenter},
        {AdPosition::TopRight, P::TopRight},       {AdPosition::Centered, P::Centered},
        {AdPosition::BottomLeft, P::BottomLeft},   {AdPosition::BottomCenter, P::BottomCenter},
        {AdPosition::BottomRight, P::BottomRight}, {static_cast<AdPosition>(42), P::Centered},
    };
    // The value 42 matches no enumerator and exercises the fallback after the switch. The streamed
    // number tells which position failed.
    for (const auto& [position, expected] : cases) {
        EXPECT_EQ(ApplovinAdMediation::ConvertToMaxAdPosition(position), expected) << static_cast<int>(position);
    }
}

TEST_F(AdMediationTest, TheSdkAdapterReportsEachFormatsRevenueUnderItsOwnType) {
    sdk::SdkConfig::UseSettings(engine::Json::parse(
        R"({"ad_mediation": {"init_seconds": 0, "load_seconds": 0, "show_seconds": 0, "revenue": 0.01234,
                             "network": "Net", "answer_thread": "main"}})"));
    ApplovinAdMediation m(engine::RuntimePlatform::Android, "banner", "inter", "reward");
    std::vector<AdRevenue> paid;
    // One listener serves all three events, so the order of the entries and their AdType show
    // which event delivered each payment.
    auto record = [&paid](const std::string&, const AdRevenue& r) { paid.push_back(r); };
    m.OnBannerRevenuePaid.AddListener(record);
    m.OnInterstitialRevenuePaid.AddListener(record);
    m.OnRewardedAdRevenuePaid.AddListener(record);
    m.InitSdk();
    m.DestroyBanner();  // nothing loaded: the SDK is not asked
    m.LoadBanner(AdPosition::TopLeft);
    m.LoadInterstitial();
    m.LoadRewardedAd();
    StepFrame();
    ASSERT_TRUE(m.IsInterstitialLoaded());
    // Each full-screen ad is shown and stepped before the next, which fixes the order in the list:
    // banner at 0, interstitial at 1, rewarded at 2.
    m.ShowInterstitial();
    StepFrame();
    ASSERT_TRUE(m.IsRewardedAdLoaded());
    m.ShowRewardedAd();
    StepFrame();
    ASSERT_EQ(paid.size(), 3u);
    EXPECT_EQ(paid[0].AdType, AdType::Banner);
    EXPECT_EQ(paid[1].AdType, AdType::Interstitial);
    EXPECT_EQ(paid[2].AdType, AdType::Rewarded);
    EXPECT_EQ(paid[1].CurrencyCode, "USD");
    EXPECT_EQ(paid[1].AdUnitId, "inter");
    EXPECT_EQ(paid[1].AdFormat(), "INTER");
    // 0.01234 is cut to four decimals as 0.0123, and the network name comes from the settings
    // above.
    EXPECT_EQ(paid[1].ToString(), "0.0123USD - Net:Interstitial (exact)");
    // Still empty after all the loading and showing, which proves that the early DestroyBanner
    // call never reached the SDK.
    EXPECT_TRUE(calls.Of("ad_mediation", "DestroyBanner").empty());
    EXPECT_TRUE(m.IsBannerLoaded);
    m.DestroyBanner();
    EXPECT_EQ(calls.Of("ad_mediation", "DestroyBanner").size(), 1u);
    EXPECT_FALSE(m.IsBannerLoaded);
}

TEST_F(AdMediationTest, ARevenueRecordWithoutAdFormatRefusesToReadIt) {
    // SetAdFormat is not called, so the format stays empty; ToString does not use it and keeps
    // working.
    AdRevenue revenue(1.5, "USD", "Net", AdType::Banner, "u", "p", "estimated");
    EXPECT_THROW((void)revenue.AdFormat(), std::logic_error);
    EXPECT_EQ(revenue.ToString(), "1.5USD - Net:Banner (estimated)");
}

}  // namespace
}  // namespace Corvane::Ads
