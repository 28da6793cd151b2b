#include "services/ads/stub_ad_mediations.h"

#include "engine/log/log.h"
#include "services/ads/ad_manager.h"

namespace Corvane::Ads {

std::optional<std::string> MopubAdMediation::GetAnyId() const {
    const auto& manager = AdManager::Instance();
    if (manager.UsesBanner() && !BannerId.empty())
        return BannerId;
    if (manager.UsesInterstitial() && !InterstitialId.empty())
        return InterstitialId;
    if (manager.UsesRewardBasedVideo() && !RewardedVideoId.empty())
        return RewardedVideoId;
    engine::Log::Error(
        "MopubAdMediation: no ad-unit identifier for any format in use; remove the AdManager settings asset when the "
        "game shows no ads.");
    return std::nullopt;
}

void IronsourceAdMediation::CopyRecordTo(AdMediation& other) const {
    AdMediation::CopyRecordTo(other);
    if (auto* ironsource = dynamic_cast<IronsourceAdMediation*>(&other)) {
        ironsource->IronsourceAppKey = IronsourceAppKey;
    }
}

}  // namespace Corvane::Ads
