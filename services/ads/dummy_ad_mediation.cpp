#include "services/ads/dummy_ad_mediation.h"

#include "framework/core/behaviour_extensions.h"
#include "framework/core/main_thread_action_container.h"

namespace Corvane::Ads {

DummyAdMediation::DummyAdMediation(DummyAds* overlay, engine::RuntimePlatform platform)
    : AdMediation(AdMediationType::Dummy, platform), overlay(overlay) {
    if (overlay) {
        overlay->Hide();
    }
}

void DummyAdMediation::After(float delay, std::function<void()> action) {
    if (delay <= 0) {
        action();
        return;
    }
    BehaviourExtensions::DoAfterSeconds(MainThreadActionContainer::Instance(), delay,
                                        [alive = std::weak_ptr<char>(lifetime), action = std::move(action)] {
                                            if (!alive.expired())
                                                action();
                                        });
}

void DummyAdMediation::LoadBanner(AdPosition /*position*/) {
    IsBannerLoaded = true;
    EmitBannerLoadedEvent(BannerId);
}

void DummyAdMediation::HideBanner() {
    IsBannerLoaded = false;
}

void DummyAdMediation::LoadInterstitial() {
    EmitInterstitialLoadedEvent(InterstitialId);
}

void DummyAdMediation::ShowInterstitial() {
    if (DummyAds* shown = overlay.Get()) {
        shown->Show(DummyAds::AdType::Interstitial);
    }
    isInterstitialLoaded = false;
    IsInterstitialShown = true;
    EmitInterstitialShownEvent(InterstitialId);
}

void DummyAdMediation::HideInterstitial(float delay) {
    After(delay, [this] {
        IsInterstitialShown = false;
        if (DummyAds* shown = overlay.Get()) {
            shown->Hide();
        }
        EmitInterstitialHiddenEvent(InterstitialId);
    });
}

void DummyAdMediation::LoadRewardedAd() {
    EmitRewardedAdLoadedEvent(RewardedVideoId);
}

void DummyAdMediation::ShowRewardedAd() {
    if (DummyAds* shown = overlay.Get()) {
        shown->Show(DummyAds::AdType::Rewarded);
    }
    isRewardedAdLoaded = false;
    IsRewardedAdShown = true;
    EmitRewardedAdShownEvent(RewardedVideoId);
}

void DummyAdMediation::HideRewardedAd(float delay, const AdReward& reward) {
    After(delay, [this, reward] {
        IsRewardedAdShown = false;
        if (DummyAds* shown = overlay.Get()) {
            shown->Hide(DummyAds::AdType::Rewarded);
        }
        EmitRewardedAdReceivedRewardEvent(RewardedVideoId, reward);
        EmitRewardedAdHiddenEvent(RewardedVideoId);
    });
}

}  // namespace Corvane::Ads
