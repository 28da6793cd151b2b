#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/time/date_time.h"
#include "framework/collections/priority_queue.h"
#include "framework/core/game_time_span.h"
#include "framework/core/main_thread_action_container.h"
#include "framework/core/priority_action.h"
#include "framework/core/settings_object.h"
#include "services/ads/ad_mediation.h"
#include "services/ads/applovin_ad_mediation.h"
#include "services/ads/banner_background.h"
#include "services/ads/conditions/condition.h"
#include "services/ads/stub_ad_mediations.h"

namespace Corvane::Ads {

// The one ad service: owns the active adapter, decides for every show request whether an ad may be shown now,
// starts at most one ad load per period (rewarded before interstitial before banner), reloads after every close or
// failure, counts impressions in the enciphered preference "AdData" and reports every ad step to the analytics.
// A settings asset; the consent flow initialises the adapter and then the ad units.
class AdManager : public SettingsObject<AdManager> {
  public:
    static constexpr std::string_view TypeName = "AdManager";
    static constexpr const char* DefaultBannerAdKey = "default_banner";
    static constexpr const char* DefaultInterstitialAdKey = "default_interstitial";
    static constexpr const char* DefaultRewardBasedVideoAdKey = "default_reward";
    static constexpr const char* AdDataKey = "AdData";

    enum class AdMode : int32_t { MediationTestAds = 0, SameAsRelease = 1, TemplateDummy = 2 };

    // Why an ad was not shown, handed to the failure actions.
    enum class Error : int32_t {
        None,
        NotAvailable,
        NotDecidedConsent,
        NotInternetReachable,
        NotInitedYet,
        FailedToLoad,
        FailedToPlay,
        NotLoadedYet,
        SkippedByUser,
        SkippedByConditionToShow,
    };
    static std::string_view ErrorName(Error error);
    // Whether consent is settled: the consent manager's answer while empty; a test may answer in its place (and
    // then no request restarts the consent flow).
    static std::function<bool()>& ConsentDecidedCheck();

    // The impression counters, stored as JSON.
    struct AdData {
        int32_t TotalImpressionsOfInterstitials = 0;
        int32_t TotalImpressionsOfRewardedVideos = 0;
        TUNDRIX_JSON_FIELDS(AdData, TotalImpressionsOfInterstitials, TotalImpressionsOfRewardedVideos)
    };

    struct AdImpressionEventArgs {
        AdType Type = AdType::Interstitial;
        int32_t Count = 0;  // the running total of that format
    };
    using AdImpressionEventHandler = engine::Event<AdManager&, const AdImpressionEventArgs&>;

    // The adapter used when no record fits the running platform and kind: it never loads.
    class UnexpectedAdMediaiton final : public AdMediation {
      public:
        using AdMediation::AdMediation;
        std::string_view ClassName() const override { return "UnexpectedAdMediaiton"; }
    };

    using Action = std::function<void()>;
    using FailureAction = std::function<void(Error)>;
    using RewardAction = std::function<void(const AdReward&)>;

    AdManager();

    // Authored on the asset.
    bool isAvailable = true;
    GameTimeSpan intervalToRerequest = GameTimeSpan::CreateFromTotalSeconds(1);
    GameTimeSpan intervalToRerequestForFailed = GameTimeSpan::CreateFromTotalSeconds(10);
    GameTimeSpan intervalAdLoadRoutine = GameTimeSpan::CreateFromTotalSeconds(5);
    bool setsDefaultConditions = true;
    AdMediationType mediationType = AdMediationType::ApplovinMax;
    MopubAdMediation mopubAdIdsForAndroid{engine::RuntimePlatform::Android};
    MopubAdMediation mopubAdIdsForIos{engine::RuntimePlatform::IPhonePlayer};
    ApplovinAdMediation maxAdIdsForAndroid{engine::RuntimePlatform::Android};
    ApplovinAdMediation maxAdIdsForIos{engine::RuntimePlatform::IPhonePlayer};
    IronsourceAdMediation ironsourceAdIdsForAndroid{engine::RuntimePlatform::Android};
    IronsourceAdMediation ironsourceAdIdsForIos{engine::RuntimePlatform::IPhonePlayer};
    AdmobAdMediation admobAdIdsForAndroid{engine::RuntimePlatform::Android};
    AdmobAdMediation admobAdIdsForIos{engine::RuntimePlatform::IPhonePlayer};
    bool usesBanner = true;
    bool showsBannerOnOpen = true;
    AdPosition bannerPosition = AdPosition::BottomCenter;
    std::string bannerBackgroundTemplate;  // a registered prefab's name; empty: none
    engine::Color bannerBackgroundColor = engine::Color::White();
    bool usesInterstitial = true;
    bool usesRewardBasedVideo = true;
    std::string admobAppIdForAndroid;
    std::string admobAppIdForIos;
    bool showsDebugLog = false;
    AdMode modeInDevelopmentBuild = AdMode::TemplateDummy;
    std::string dummyInsterstitialAdsTemplate;  // a registered prefab's name; empty: none
    // The ad-mediation SDK's key, handed to it at initialisation: a setting rather than a literal in the code.
    std::string appLovinSdkKey;

    friend void from_json(const engine::Json& j, AdManager& manager);

    // Runs once, when the asset is first loaded: default condition, stored counters, resume watch, load routine.
    void Init() override;
    void InitAdMediation();
    void InitAdUnits();
    void SetInitedAdMediation();

    void ShowInterstitial(Action onSuccess = {}, FailureAction onFailure = {}, Action onStart = {});
    void ShowInterstitialWithKey(const std::string& key, Action onSuccess = {}, FailureAction onFailure = {},
                                 Action onStart = {});
    void ShowRewardBasedVideo(RewardAction onSuccess = {}, FailureAction onFailure = {}, Action onStart = {});
    void ShowRewardBasedVideoWithKey(const std::string& key, RewardAction onSuccess = {}, FailureAction onFailure = {},
                                     Action onStart = {});
    void ShowBanner(Action onSuccess = {}, FailureAction onFailure = {});
    void ShowBanner(AdPosition position, Action onSuccess = {}, FailureAction onFailure = {});
    void ShowBannerWithKey(const std::string& key, Action onSuccess = {}, FailureAction onFailure = {});
    void ShowBannerWithKey(const std::string& key, AdPosition position, Action onSuccess = {},
                           FailureAction onFailure = {});
    void HideBanner();
    void DestroyBanner();
    bool IsBannerShown() const;
    // The backdrop behind the banner, made from its template on first use; none without a template.
    Ads::BannerBackground* BannerBackground();

    // What would stop an interstitial now; None when one can be shown.
    Error EnsureCanShowInterstitial(const std::string& key);
    Error EnsureCanShowInterstitial() { return EnsureCanShowInterstitial(DefaultInterstitialAdKey); }
    bool IsInterstitialLoaded() const;
    bool IsRewardBasedVideoLoaded() const;
    // Close the dummy overlay; nothing outside the dummy mode.
    void HideInterstitial();
    void HideRewardBasedVideo();

    // An absent condition or an empty key is ignored.
    void SetConditionToShow(const std::string& key, Conditions::ConditionPtr condition);
    bool ShouldShowAd(const std::string& key) const;

    engine::TimeSpan GetTimeSpanFromLastInterstitial() const;
    engine::TimeSpan GetTimeSpanFromLastRewardSuccess() const;
    int32_t GetTotalGamesOnLastInterstitial() const { return totalGamesOnLastInterstitial; }
    int32_t GetTotalImpressionsOfInterstitials() const { return data.TotalImpressionsOfInterstitials; }
    int32_t GetTotalImpressionsOfRewardedVideos() const { return data.TotalImpressionsOfRewardedVideos; }
    // Deletes "AdData" and starts a new record.
    void ResetData();
    // Asks for the device's advertising identifier; onGotId gets it (possibly empty) on the main thread.
    void GetAdversitingID(std::function<void(const std::string&)> onGotId);

    // Moves the two time stamps earlier by the time spent suspended.
    void OnResume(engine::TimeSpan span);

    bool IsAvailable() const { return isAvailable; }
    AdMediationType MediationType() const { return mediationType; }
    bool UsesBanner() const { return usesBanner; }
    AdPosition BannerPosition() const { return bannerPosition; }
    engine::Color BannerBackgroundColor() const { return bannerBackgroundColor; }
    bool UsesInterstitial() const { return usesInterstitial; }
    bool UsesRewardBasedVideo() const { return usesRewardBasedVideo; }
    bool IsInitingAdMediation() const { return isInitingAdMediation; }
    bool IsInitedAdMediation() const { return isInitedAdMediation; }
    bool IsInitedAdUnits() const { return isInitedAdUnits; }
    const std::string& AdmobAppIdForAndorid() const { return admobAppIdForAndroid; }
    const std::string& AdmobAppIdForIos() const { return admobAppIdForIos; }
    const std::string& AppLovinSdkKey() const { return appLovinSdkKey; }
    // The active adapter; none before InitAdMediation.
    AdMediation* Mediation() const { return adMediation; }
    bool ShouldUseDummyInterstitialAds() const;
    int PendingLoads() const { return AdLoadQueue.Count(); }

    AdImpressionEventHandler AdImpressionEvent;

  private:
    void AdLoadRoutine();
    void LoadBanner();
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadInterstitialAfter(const GameTimeSpan& delay);
    void LoadRewardedAdAfter(const GameTimeSpan& delay);

    void WireEvents(AdMediation& mediation);
    void SetTemplateDummyAdMediation();
    void RequestDefaultBannerOnRotation();

    void _ShowBanner(const std::string& key, AdPosition position, Action onSuccess, FailureAction onFailure);
    void _ShowInterstitial(const std::string& key, Action onSuccess, FailureAction onFailure, Action onStart);
    void _ShowRewardBasedVideo(const std::string& key, RewardAction onSuccess, FailureAction onFailure, Action onStart);

    void EmitStartInterstitialEvent(const std::string& key);
    void CountRewardedImpression();
    void SendAdImpressionScore();
    void SaveData();
    void LoadData();

    void HandleInterstitialHidden();
    void HandleRewardedHidden();

    // Work that must run on the main thread: queued for the next frame.
    void OnNextFrame(std::function<void()> work);
    // Work the adapter's callback does itself: at once on the main thread, queued from any other thread.
    void AtOnce(std::function<void()> work);
    void Trace(const std::string& text) const;
    // The action, run only while this service lives: delayed work and queued callbacks outlive a service that a
    // test forgets.
    std::function<void()> WhileAlive(std::function<void()> action) const;

    std::shared_ptr<char> lifetime = std::make_shared<char>();
    AdMediation* adMediation = nullptr;
    std::unique_ptr<AdMediation> ownedMediation;  // the dummy or fallback adapter, when one is in use
    std::unique_ptr<UnexpectedAdMediaiton> UnexpectedAdIds;
    // Test ad units for development builds, in the order of the settings records.
    std::vector<std::unique_ptr<AdMediation>> testAdIds;
    MainThreadActionContainer::ActionContainer* frameQueue = nullptr;  // for callbacks off the main thread

    engine::Ref<Ads::BannerBackground> bannerBackground;

    std::string bannerKey;
    Action onSuccessBanner;
    FailureAction onFailureBanner;

    std::string interstitialKey;
    Action onSuccessInterstitial;
    FailureAction onFailureInterstitial;
    bool isInterstitialClicked = false;

    std::string rewardKey;
    RewardAction onSuccessRewardBasedVideo;
    FailureAction onFailureRewardBasedVideo;
    std::optional<AdReward> reward;
    bool isRewardBasedVideoClicked = false;

    bool isInitingAdMediation = false;
    bool isInitedAdMediation = false;
    bool isInitedAdUnits = false;
    bool orientationWatched = false;

    std::map<std::string, Conditions::ConditionPtr, std::less<>> conditionsToShow;
    engine::DateTime datetimeOnLastInterstitial = engine::DateTime::MinValue;
    int32_t totalGamesOnLastInterstitial = 0;
    engine::DateTime datetimeOnLastRewardSuccess = engine::DateTime::MinValue;
    AdData data;

    int loadPriorityBanner = 1;
    int loadPriorityInterstitial = 2;
    int loadPriorityReward = 3;
    Collections::PriorityQueue<PriorityAction> AdLoadQueue;
};

}  // namespace Corvane::Ads
