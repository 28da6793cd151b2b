/*
 * Drives the AppLovin MAX SDK through its static interface and translates its callbacks into the
 * base class's emit methods. InitSdk must come first, because it installs the callbacks through
 * which every later load, show and payment is reported. Load and show calls only pass the matching
 * ad-unit identifier on; their outcome comes back later as an event. Banners need extra state,
 * since the adapter tracks whether one was created, while the readiness of interstitial and
 * rewarded ads is asked of the SDK itself.
 */
#include "services/ads/applovin_ad_mediation.h"

#include "engine/log/log.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_services.h"

namespace Corvane::Ads {
namespace {

using Sdk = sdk::AdMediationSdk;

}  // namespace

// Maps by name, so the two enums need not share numbers.
Sdk::BannerPosition ApplovinAdMediation::ConvertToMaxAdPosition(AdPosition position) {
    switch (position) {
        case AdPosition::TopLeft:
            return Sdk::BannerPosition::TopLeft;
        case AdPosition::TopCenter:
            return Sdk::BannerPosition::TopCenter;
        case AdPosition::TopRight:
            return Sdk::BannerPosition::TopRight;
        case AdPosition::Centered:
            return Sdk::BannerPosition::Centered;
        case AdPosition::BottomLeft:
            return Sdk::BannerPosition::BottomLeft;
        case AdPosition::BottomCenter:
            return Sdk::BannerPosition::BottomCenter;
        case AdPosition::BottomRight:
            return Sdk::BannerPosition::BottomRight;
    }
    // Also catches integers cast to AdPosition that match no enumerator: 42 ends up centred.
    return Sdk::BannerPosition::Centered;
}

// The currency is fixed to "USD" because the SDK's ad info supplies only the amount. The ad type
// comes from the callback that fired, while the SDK's own format text, such as "INTER", is stored
// separately.
AdRevenue ApplovinAdMediation::RevenueOf(const Sdk::AdInfo& info, AdType type) {
    AdRevenue revenue(info.revenue, "USD", info.networkName, type, info.adUnitIdentifier, info.placement,
                      info.revenuePrecision);
    revenue.SetAdFormat(info.adFormat);
    return revenue;
}

ApplovinAdMediation::~ApplovinAdMediation() {
    // The installed callbacks capture this adapter, so they must be gone before it is. An adapter
    // whose InitSdk never ran, such as a fresh clone, installed nothing and must not wipe the
    // callbacks of the one in use.
    if (ownsCallbacks) {
        Sdk::SetCallbacks({});
    }
}

void ApplovinAdMediation::InitSdk() {
    ShouldShowCorvCommonBannerBackground = false;
    // Installed before InitializeSdk, so that even an immediate answer finds its handler; without
    // it the ad manager would not learn that the SDK is ready.
    SetCallbacks();
    // The maker's demo build turns on the SDK's own diagnostics.
    const bool demo = Analytics::AnalyticsServices::IsDemoBundleId();
    if (demo) {
        Sdk::SetVerboseLogging(true);
    }
    // The key has to be in place when initialization starts.
    Sdk::SetSdkKey(AdManager::Instance().AppLovinSdkKey());
    Sdk::InitializeSdk();
}

void ApplovinAdMediation::SetCallbacks() {
    Sdk::Callbacks c;
    // The maker's demo build turns on the SDK's own diagnostics.
    const bool demo = Analytics::AnalyticsServices::IsDemoBundleId();
    // The callbacks reach this adapter while the ad service holds it, which is for the rest of the process.
    c.onSdkInitialized = [demo] {
        AdManager::Instance().SetInitedAdMediation();
        if (demo) {
            engine::Log::Info("ConsentDialogState: " + Sdk::ConsentDialogState());
            Sdk::ShowMediationDebugger();
        }
    };
    c.onBannerLoaded = [this](const std::string& unit, const Sdk::AdInfo&) { EmitBannerLoadedEvent(unit); };
    c.onBannerClicked = [this](const std::string& unit, const Sdk::AdInfo&) { EmitBannerClickedEvent(unit); };
    c.onBannerRevenuePaid = [this](const std::string& unit, const Sdk::AdInfo& info) {
        EmitBannerRevenuePaid(unit, RevenueOf(info, AdType::Banner));
    };
    // The prefix tells a failed load from a failed playback in the text that listeners get: "no
    // fill" arrives as "FailedToLoad:no fill".
    c.onBannerLoadFailed = [this](const std::string& unit, const Sdk::ErrorInfo& error) {
        EmitBannerFailedEvent(unit, "FailedToLoad:" + error.message);
    };
    c.onInterstitialLoaded = [this](const std::string& unit, const Sdk::AdInfo&) { EmitInterstitialLoadedEvent(unit); };
    c.onInterstitialDisplayed = [this](const std::string& unit, const Sdk::AdInfo&) {
        EmitInterstitialShownEvent(unit);
    };
    c.onInterstitialClicked = [this](const std::string& unit, const Sdk::AdInfo&) {
        EmitInterstitialClickedEvent(unit);
    };
    c.onInterstitialHidden = [this](const std::string& unit, const Sdk::AdInfo&) { EmitInterstitialHiddenEvent(unit); };
    c.onInterstitialRevenuePaid = [this](const std::string& unit, const Sdk::AdInfo& info) {
        EmitInterstitialRevenuePaid(unit, RevenueOf(info, AdType::Interstitial));
    };
    c.onInterstitialLoadFailed = [this](const std::string& unit, const Sdk::ErrorInfo& error) {
        EmitInterstitialFailedEvent(unit, "FailedToLoad:" + error.message);
    };
    // A display failure goes to the failed-to-play event, kept apart from load failures so that
    // listeners can treat the two differently. Both clear the loaded and shown flags.
    c.onInterstitialDisplayFailed = [this](const std::string& unit, const Sdk::ErrorInfo& error, const Sdk::AdInfo&) {
        EmitInterstitialFailedToPlayEvent(unit, "FailedToPlay:" + error.message);
    };
    c.onRewardedLoaded = [this](const std::string& unit, const Sdk::AdInfo&) { EmitRewardedAdLoadedEvent(unit); };
    c.onRewardedDisplayed = [this](const std::string& unit, const Sdk::AdInfo&) { EmitRewardedAdShownEvent(unit); };
    c.onRewardedClicked = [this](const std::string& unit, const Sdk::AdInfo&) { EmitRewardedAdClickedEvent(unit); };
    c.onRewardedHidden = [this](const std::string& unit, const Sdk::AdInfo&) { EmitRewardedAdHiddenEvent(unit); };
    c.onRewardedReceivedReward = [this](const std::string& unit, const Sdk::Reward& reward, const Sdk::AdInfo&) {
        // AdReward stores a float, so the amount is narrowed explicitly here.
        EmitRewardedAdReceivedRewardEvent(unit, AdReward(reward.label, static_cast<float>(reward.amount)));
    };
    c.onRewardedRevenuePaid = [this](const std::string& unit, const Sdk::AdInfo& info) {
        EmitRewardedAdRevenuePaid(unit, RevenueOf(info, AdType::Rewarded));
    };
    c.onRewardedLoadFailed = [this](const std::string& unit, const Sdk::ErrorInfo& error) {
        EmitRewardedAdFailedEvent(unit, "FailedToLoad:" + error.message);
    };
    c.onRewardedDisplayFailed = [this](const std::string& unit, const Sdk::ErrorInfo& error, const Sdk::AdInfo&) {
        EmitRewardedAdFailedToPlayEvent(unit, "FailedToPlay:" + error.message);
    };
    Sdk::SetCallbacks(std::move(c));
    // From here on the destructor has to clear the SDK's callbacks.
    ownsCallbacks = true;
}

// Both flags are set before the SDK is called, so an answer raised from inside CreateBanner is not
// overwritten afterwards and a failure can still destroy the banner.
void ApplovinAdMediation::LoadBanner(AdPosition position) {
    IsBannerLoaded = false;
    isBannerCreated = true;
    Sdk::CreateBanner(BannerId, ConvertToMaxAdPosition(position));
    const engine::Color color = AdManager::Instance().bannerBackgroundColor;
    // Follows the creation because the colour is applied to the banner with this identifier.
    Sdk::SetBannerBackgroundColor(BannerId, color.r, color.g, color.b, color.a);
}

void ApplovinAdMediation::ShowBanner() {
    Sdk::ShowBanner(BannerId);
    // Before the load has finished the banner does not count as shown; EmitBannerLoadedEvent sets
    // the flag once it arrives.
    if (IsBannerLoaded) {
        IsBannerShown = true;
    }
}

void ApplovinAdMediation::HideBanner() {
    Sdk::HideBanner(BannerId);
}

void ApplovinAdMediation::DestroyBanner() {
    // The failure event clears the loaded flag before it destroys, so the SDK's banner is known by its creation.
    if (!IsBannerLoaded && !isBannerCreated) {
        return;
    }
    // Clearing the mark makes a repeated call return early. After a failed load the sequence is:
    // loaded flag false, mark true, so the SDK destroys once; the next call finds both false and
    // stops.
    isBannerCreated = false;
    Sdk::DestroyBanner(BannerId);
    IsBannerLoaded = false;
    IsBannerShown = false;
}

// Asks the SDK instead of the base class's flag, so the answer is the SDK's current one. The emit
// methods still maintain that flag, but it has no effect on this result.
bool ApplovinAdMediation::IsInterstitialLoaded() const {
    return Sdk::IsInterstitialReady(InterstitialId);
}

void ApplovinAdMediation::LoadInterstitial() {
    Sdk::LoadInterstitial(InterstitialId);
}

void ApplovinAdMediation::ShowInterstitial() {
    Sdk::ShowInterstitial(InterstitialId);
}

// Follows the same rule as interstitials: readiness comes from the SDK, not from the inherited
// flag.
bool ApplovinAdMediation::IsRewardedAdLoaded() const {
    return Sdk::IsRewardedAdReady(RewardedVideoId);
}

void ApplovinAdMediation::LoadRewardedAd() {
    Sdk::LoadRewardedAd(RewardedVideoId);
}

void ApplovinAdMediation::ShowRewardedAd() {
    Sdk::ShowRewardedAd(RewardedVideoId);
}

}  // namespace Corvane::Ads
