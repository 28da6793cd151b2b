#pragma once

#include <memory>

#include "engine/core/object.h"
#include "services/ads/ad_mediation.h"
#include "services/ads/dummy_ads.h"

namespace Corvane::Ads {

// Ads in development builds without a network: every load fills at once, and a show puts the dummy overlay on
// screen until its close button (or HideInterstitial / HideRewardedAd) closes it.
class DummyAdMediation final : public AdMediation {
  public:
    // Hides the overlay; the adapter is of type Dummy on the running platform.
    DummyAdMediation(DummyAds* overlay, engine::RuntimePlatform platform);

    std::string_view ClassName() const override { return "DummyAdMediation"; }

    void LoadBanner(AdPosition position) override;
    void HideBanner() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void HideInterstitial(float delay) override;
    void LoadRewardedAd() override;
    void ShowRewardedAd() override;
    void HideRewardedAd(float delay, const AdReward& reward) override;

    DummyAds* Overlay() const { return overlay.Get(); }

  private:
    // Runs after delay seconds of game time on the main-thread queue's object; at once for 0.
    void After(float delay, std::function<void()> action);

    engine::Ref<DummyAds> overlay;
    std::shared_ptr<char> lifetime = std::make_shared<char>();  // a delayed close never reaches a gone adapter
};

}  // namespace Corvane::Ads
