#pragma once

#include <optional>
#include <string>

#include "services/ads/ad_mediation.h"

namespace Corvane::Ads {

// Adapters of networks this game serves no ads from: they keep their authored records and drive no SDK, so they
// never report their SDK initialised and never load.
class MopubAdMediation final : public AdMediation {
  public:
    MopubAdMediation() { Type = AdMediationType::MopubWaterfall; }
    explicit MopubAdMediation(engine::RuntimePlatform platform, std::string bannerId = {},
                              std::string interstitialId = {}, std::string rewardedVideoId = {})
        : AdMediation(AdMediationType::MopubWaterfall, platform, std::move(bannerId), std::move(interstitialId),
                      std::move(rewardedVideoId)) {}

    std::string_view ClassName() const override { return "MopubAdMediation"; }
    void InitSdk() override { ShouldShowCorvCommonBannerBackground = true; }
    // The first identifier of a format in use; none, with an error, when no format in use has one.
    std::optional<std::string> GetAnyId() const;
};

class IronsourceAdMediation final : public AdMediation {
  public:
    static constexpr const char* NeedlessId = "NEEDLESS_TO_SET";

    IronsourceAdMediation() : IronsourceAdMediation(engine::RuntimePlatform::IPhonePlayer) {}
    explicit IronsourceAdMediation(engine::RuntimePlatform platform)
        : AdMediation(AdMediationType::IronsouceWaterfall, platform, NeedlessId, NeedlessId, NeedlessId) {
        ShouldShowCorvCommonBannerBackground = true;
    }

    std::string IronsourceAppKey;

    std::string_view ClassName() const override { return "IronsourceAdMediation"; }
    void InitSdk() override {}
    void SetCallbacks() {}
    void CopyRecordTo(AdMediation& other) const override;
};

class AdmobAdMediation final : public AdMediation {
  public:
    AdmobAdMediation() : AdmobAdMediation(engine::RuntimePlatform::IPhonePlayer) {}
    explicit AdmobAdMediation(engine::RuntimePlatform platform, std::string bannerId = {},
                              std::string interstitialId = {}, std::string rewardedVideoId = {})
        : AdMediation(AdMediationType::AdmobOpenbidding, platform, std::move(bannerId), std::move(interstitialId),
                      std::move(rewardedVideoId)) {
        ShouldShowCorvCommonBannerBackground = true;
    }

    std::string_view ClassName() const override { return "AdmobAdMediation"; }
    void InitSdk() override {}
};

}  // namespace Corvane::Ads
