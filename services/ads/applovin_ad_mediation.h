#pragma once

#include "sdk/ad_mediation_sdk.h"
#include "services/ads/ad_mediation.h"

namespace Corvane::Ads {

// The working adapter, over the ad-mediation SDK. It passes each SDK callback straight on through the emit
// operations; the ad service moves what must run on the main thread onto the main-thread queue.
class ApplovinAdMediation final : public AdMediation {
  public:
    ApplovinAdMediation() { Type = AdMediationType::ApplovinMax; }
    explicit ApplovinAdMediation(engine::RuntimePlatform platform, std::string bannerId = {},
                                 std::string interstitialId = {}, std::string rewardedVideoId = {})
        : AdMediation(AdMediationType::ApplovinMax, platform, std::move(bannerId), std::move(interstitialId),
                      std::move(rewardedVideoId)) {}

    // The SDK forgets the callbacks of an adapter that goes.
    ~ApplovinAdMediation() override;

    std::string_view ClassName() const override { return "ApplovinAdMediation"; }

    void InitSdk() override;
    void LoadBanner(AdPosition position) override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    bool IsInterstitialLoaded() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedAdLoaded() const override;
    void LoadRewardedAd() override;
    void ShowRewardedAd() override;

    // The SDK's position of the same name; centred for a value outside the seven.
    static sdk::AdMediationSdk::BannerPosition ConvertToMaxAdPosition(AdPosition position);
    // A revenue record of the format from the SDK's ad information.
    static AdRevenue RevenueOf(const sdk::AdMediationSdk::AdInfo& info, AdType type);

  private:
    void SetCallbacks();

    bool ownsCallbacks = false;
    // Whether the SDK holds a banner of ours, loaded or not: a failed one is destroyed too.
    bool isBannerCreated = false;
};

}  // namespace Corvane::Ads
