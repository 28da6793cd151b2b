/*
 * Carries the ad-unit record of one network adapter and turns SDK reports into flag changes and
 * events. A record is filled by the constructor or ReadRecord, cleaned by Trim, and turned by
 * Clone into a working adapter that starts with the same identifiers but no listeners. From then
 * on the adapter calls the emit methods, which update the loaded and shown flags first and raise
 * the event last, so a listener that queries the adapter sees the new state. Clicks, rewards and
 * revenue change no flags.
 */
#include "services/ads/ad_mediation.h"

#include <cctype>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "services/ads/ad_manager.h"
#include "services/ads/applovin_ad_mediation.h"
#include "services/ads/stub_ad_mediations.h"

namespace Corvane::Ads {
namespace {

// The two indexes close in on the first and last non-space characters: for "i\t", end drops from 2
// to 1 and "i" remains. Text that is empty or all white space makes them meet, which yields an
// empty string.
std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    // The cast is needed because std::isspace is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

}  // namespace

AdMediation::AdMediation(AdMediationType type, engine::RuntimePlatform platform, std::string bannerId,
                         std::string interstitialId, std::string rewardedVideoId)
    : Type(type),
      Platform(platform),
      BannerId(std::move(bannerId)),
      InterstitialId(std::move(interstitialId)),
      RewardedVideoId(std::move(rewardedVideoId)) {}

std::string AdMediation::ToString() const {
    return engine::Format("SDK [B:{0}, I:{1}, R:{2}]", BannerId, InterstitialId, RewardedVideoId);
}

void AdMediation::InitSdk() {
    AdManager::Instance().SetInitedAdMediation();
}

void AdMediation::Trim() {
    BannerId = Trimmed(BannerId);
    InterstitialId = Trimmed(InterstitialId);
    RewardedVideoId = Trimmed(RewardedVideoId);
}

// Only two kinds have a case here, so a new adapter kind must be added to this switch before its
// records can be cloned. Callers have to check for null.
std::unique_ptr<AdMediation> AdMediation::Clone() const {
    std::unique_ptr<AdMediation> copy;
    switch (Type) {
        case AdMediationType::ApplovinMax:
            copy = std::make_unique<ApplovinAdMediation>();
            break;
        case AdMediationType::MopubWaterfall:
            copy = std::make_unique<MopubAdMediation>();
            break;
        default:
            engine::Log::Error("Unsupported AdMediation Type");
            return nullptr;
    }
    // Runs after construction so that the record's type, platform and identifiers replace whatever
    // the adapter's default constructor set. Flags and event listeners are not carried over and
    // must be wired on the copy.
    CopyRecordTo(*copy);
    return copy;
}

void AdMediation::CopyRecordTo(AdMediation& other) const {
    other.Type = Type;
    other.Platform = Platform;
    other.BannerId = BannerId;
    other.InterstitialId = InterstitialId;
    other.RewardedVideoId = RewardedVideoId;
}

void AdMediation::ReadRecord(const engine::Json& j) {
    // Anything but a JSON object leaves the whole record as it was.
    if (!j.is_object())
        return;
    engine::detail::ReadField(j, "Type", Type);
    engine::detail::ReadField(j, "Platform", Platform);
    engine::detail::ReadField(j, "BannerId", BannerId);
    engine::detail::ReadField(j, "InterstitialId", InterstitialId);
    engine::detail::ReadField(j, "RewardedVideoId", RewardedVideoId);
}

void AdMediation::EmitBannerLoadedEvent(const std::string& unitId) {
    IsBannerLoaded = true;
    // A loaded banner counts as shown at once; there is no separate shown event for banners as
    // there is for the other two formats.
    IsBannerShown = true;
    OnBannerLoaded.Invoke(unitId);
}

void AdMediation::EmitBannerFailedEvent(const std::string& unitId, const std::string& error) {
    IsBannerLoaded = false;
    IsBannerShown = false;
    // The flags are already false here, so an override cannot use them to tell whether a banner
    // exists. Destroying comes before the event, so a listener that loads a new banner does not
    // have it torn down by this call.
    DestroyBanner();
    OnBannerFailed.Invoke(unitId, error);
}

void AdMediation::EmitBannerClickedEvent(const std::string& unitId) {
    OnBannerClicked.Invoke(unitId);
}

void AdMediation::EmitBannerRevenuePaid(const std::string& unitId, const AdRevenue& revenue) {
    OnBannerRevenuePaid.Invoke(unitId, revenue);
}

void AdMediation::EmitInterstitialLoadedEvent(const std::string& unitId) {
    isInterstitialLoaded = true;
    OnInterstitialLoaded.Invoke(unitId);
}

// The loaded flag stays set while the ad is on screen; the hidden event or either failure event
// clears both flags.
void AdMediation::EmitInterstitialShownEvent(const std::string& unitId) {
    IsInterstitialShown = true;
    OnInterstitialShown.Invoke(unitId);
}

void AdMediation::EmitInterstitialClickedEvent(const std::string& unitId) {
    OnInterstitialClicked.Invoke(unitId);
}

void AdMediation::EmitInterstitialHiddenEvent(const std::string& unitId) {
    isInterstitialLoaded = false;
    IsInterstitialShown = false;
    OnInterstitialHidden.Invoke(unitId);
}

void AdMediation::EmitInterstitialRevenuePaid(const std::string& unitId, const AdRevenue& revenue) {
    OnInterstitialRevenuePaid.Invoke(unitId, revenue);
}

void AdMediation::EmitInterstitialFailedEvent(const std::string& unitId, const std::string& error) {
    isInterstitialLoaded = false;
    IsInterstitialShown = false;
    OnInterstitialFalied.Invoke(unitId, error);
}

void AdMediation::EmitInterstitialFailedToPlayEvent(const std::string& unitId, const std::string& error) {
    isInterstitialLoaded = false;
    IsInterstitialShown = false;
    OnInterstitialFailedToPlay.Invoke(unitId, error);
}

void AdMediation::EmitRewardedAdLoadedEvent(const std::string& unitId) {
    isRewardedAdLoaded = true;
    OnRewardedAdLoaded.Invoke(unitId);
}

void AdMediation::EmitRewardedAdShownEvent(const std::string& unitId) {
    IsRewardedAdShown = true;
    OnRewardedAdShown.Invoke(unitId);
}

void AdMediation::EmitRewardedAdClickedEvent(const std::string& unitId) {
    OnRewardedAdClicked.Invoke(unitId);
}

void AdMediation::EmitRewardedAdHiddenEvent(const std::string& unitId) {
    isRewardedAdLoaded = false;
    IsRewardedAdShown = false;
    OnRewardedAdHidden.Invoke(unitId);
}

// Leaves the flags alone: earning the reward does not end the ad, and the hidden event does the
// clearing.
void AdMediation::EmitRewardedAdReceivedRewardEvent(const std::string& unitId, const AdReward& reward) {
    OnRewardedAdReceivedReward.Invoke(unitId, reward);
}

void AdMediation::EmitRewardedAdRevenuePaid(const std::string& unitId, const AdRevenue& revenue) {
    OnRewardedAdRevenuePaid.Invoke(unitId, revenue);
}

void AdMediation::EmitRewardedAdFailedEvent(const std::string& unitId, const std::string& error) {
    isRewardedAdLoaded = false;
    IsRewardedAdShown = false;
    OnRewardedAdFailed.Invoke(unitId, error);
}

void AdMediation::EmitRewardedAdFailedToPlayEvent(const std::string& unitId, const std::string& error) {
    isRewardedAdLoaded = false;
    IsRewardedAdShown = false;
    OnRewardedAdFailedToPlay.Invoke(unitId, error);
}

}  // namespace Corvane::Ads
