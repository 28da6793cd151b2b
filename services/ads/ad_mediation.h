#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/json/json.h"
#include "engine/platform/platform.h"
#include "services/ads/ad_revenue.h"
#include "services/ads/ad_reward.h"
#include "services/ads/ad_types.h"

namespace Corvane::Ads {

// Connects the ad service to one ad network's SDK. The record part (type, platform, ad-unit identifiers) is
// authored in the ad settings; the adapter part drives the SDK through the virtual operations and reports its
// callbacks through the emit operations, which keep the loaded and shown flags right before raising the events.
// The SDK may call back on a worker thread, so the flags are atomics; the events are wired once, on the main thread,
// before the SDK starts.
class AdMediation {
  public:
    using OnLoadedHandler = engine::Event<const std::string&>;
    using OnShownHandler = engine::Event<const std::string&>;
    using OnClickedHandler = engine::Event<const std::string&>;
    using OnHiddenHandler = engine::Event<const std::string&>;
    using OnFailedToLoadHandler = engine::Event<const std::string&, const std::string&>;
    using OnFailedToPlayHandler = engine::Event<const std::string&, const std::string&>;
    using OnRevenuePaidHandler = engine::Event<const std::string&, const AdRevenue&>;
    using OnReceivedRewaredHandler = engine::Event<const std::string&, const AdReward&>;

    AdMediation() = default;
    AdMediation(AdMediationType type, engine::RuntimePlatform platform, std::string bannerId = {},
                std::string interstitialId = {}, std::string rewardedVideoId = {});
    virtual ~AdMediation() = default;
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;

    AdMediationType Type = AdMediationType::Dummy;
    engine::RuntimePlatform Platform = engine::RuntimePlatform::IPhonePlayer;
    std::string BannerId;
    std::string InterstitialId;
    std::string RewardedVideoId;

    std::atomic<bool> IsBannerLoaded{false};
    std::atomic<bool> IsBannerShown{false};
    std::atomic<bool> IsInterstitialShown{false};
    std::atomic<bool> IsRewardedAdShown{false};
    bool ShouldShowCorvCommonBannerBackground = false;

    OnLoadedHandler OnBannerLoaded;
    OnClickedHandler OnBannerClicked;
    OnRevenuePaidHandler OnBannerRevenuePaid;
    OnFailedToLoadHandler OnBannerFailed;

    OnLoadedHandler OnInterstitialLoaded;
    OnShownHandler OnInterstitialShown;
    OnClickedHandler OnInterstitialClicked;
    OnHiddenHandler OnInterstitialHidden;
    OnRevenuePaidHandler OnInterstitialRevenuePaid;
    OnFailedToLoadHandler OnInterstitialFalied;
    OnFailedToPlayHandler OnInterstitialFailedToPlay;

    OnLoadedHandler OnRewardedAdLoaded;
    OnShownHandler OnRewardedAdShown;
    OnClickedHandler OnRewardedAdClicked;
    OnHiddenHandler OnRewardedAdHidden;
    OnReceivedRewaredHandler OnRewardedAdReceivedReward;
    OnRevenuePaidHandler OnRewardedAdRevenuePaid;
    OnFailedToLoadHandler OnRewardedAdFailed;
    OnFailedToPlayHandler OnRewardedAdFailedToPlay;

    // "SDK [B:banner, I:interstitial, R:rewarded]".
    virtual std::string ToString() const;
    // The adapter's class name, as the start-up notes name it.
    virtual std::string_view ClassName() const { return "AdMediation"; }

    // Starts the SDK; the SDK's readiness is reported with AdManager::SetInitedAdMediation. The base one reports it
    // at once.
    virtual void InitSdk();
    virtual void InitBanner() {}
    virtual void LoadBanner(AdPosition /*position*/) {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void DestroyBanner() {}
    virtual bool IsInterstitialLoaded() const { return isInterstitialLoaded; }
    virtual void InitInterstitial() {}
    virtual void LoadInterstitial() {}
    virtual void ShowInterstitial() {}
    virtual void HideInterstitial(float /*delay*/) {}
    virtual bool IsRewardedAdLoaded() const { return isRewardedAdLoaded; }
    virtual void InitRewardedAd() {}
    virtual void LoadRewardedAd() {}
    virtual void ShowRewardedAd() {}
    virtual void HideRewardedAd(float /*delay*/, const AdReward& /*reward*/) {}

    // Trims white space from the three identifiers.
    void Trim();
    // A new adapter of the record's kind with its type, platform and identifiers; none, with an error, for a kind
    // that has no working adapter.
    std::unique_ptr<AdMediation> Clone() const;
    // Copies type, platform and identifiers into another adapter.
    virtual void CopyRecordTo(AdMediation& other) const;

    void EmitBannerLoadedEvent(const std::string& unitId);
    void EmitBannerFailedEvent(const std::string& unitId, const std::string& error);
    void EmitBannerClickedEvent(const std::string& unitId);
    void EmitBannerRevenuePaid(const std::string& unitId, const AdRevenue& revenue);
    void EmitInterstitialLoadedEvent(const std::string& unitId);
    void EmitInterstitialShownEvent(const std::string& unitId);
    void EmitInterstitialClickedEvent(const std::string& unitId);
    void EmitInterstitialHiddenEvent(const std::string& unitId);
    void EmitInterstitialRevenuePaid(const std::string& unitId, const AdRevenue& revenue);
    void EmitInterstitialFailedEvent(const std::string& unitId, const std::string& error);
    void EmitInterstitialFailedToPlayEvent(const std::string& unitId, const std::string& error);
    void EmitRewardedAdLoadedEvent(const std::string& unitId);
    void EmitRewardedAdShownEvent(const std::string& unitId);
    void EmitRewardedAdClickedEvent(const std::string& unitId);
    void EmitRewardedAdHiddenEvent(const std::string& unitId);
    void EmitRewardedAdReceivedRewardEvent(const std::string& unitId, const AdReward& reward);
    void EmitRewardedAdRevenuePaid(const std::string& unitId, const AdRevenue& revenue);
    void EmitRewardedAdFailedEvent(const std::string& unitId, const std::string& error);
    void EmitRewardedAdFailedToPlayEvent(const std::string& unitId, const std::string& error);

    // Reads the record's fields; a missing or mistyped field keeps its value.
    void ReadRecord(const engine::Json& j);

  protected:
    std::atomic<bool> isInterstitialLoaded{false};
    std::atomic<bool> isRewardedAdLoaded{false};
};

}  // namespace Corvane::Ads
