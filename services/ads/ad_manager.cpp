#include "services/ads/ad_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/loop/main_thread.h"
#include "engine/platform/platform.h"
#include "engine/resources/prefab_registry.h"
#include "framework/core/application_status_detector.h"
#include "framework/core/behaviour_extensions.h"
#include "services/consent/consent_manager.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/user_data_manager.h"
#include "sdk/advertising_identifier.h"
#include "services/ads/conditions/condition_factory.h"
#include "services/ads/dummy_ad_mediation.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/default_event_keys.h"

namespace Corvane::Ads {
namespace {

using Analytics::AnalyticsManager;
using Keys = Analytics::DefaultEventKeys;
using IOUtility::PlayerPrefs;
namespace BE = BehaviourExtensions;

// Every ad request waits for the player's privacy consent.
bool IsConsentDecided() {
    const auto& check = AdManager::ConsentDecidedCheck();
    return check ? check() : Consent::ConsentManager::Instance().IsDecided();
}

// A request refused for undecided consent restarts the consent flow (nothing once it finished or while it runs).
void RestartConsentFlow() {
    if (!AdManager::ConsentDecidedCheck())
        Consent::ConsentManager::Instance().Init();
}

void SendAdRevenueEvent(const AdRevenue& revenue) {
    AnalyticsManager::Instance().SendAdRevenueEvent(revenue);
}

bool IsInternetReachable() {
    return ApplicationStatusDetector::HasNetworkConnection();
}

float SecondsOf(const GameTimeSpan& span) {
    return span.ToTotalSeconds();
}

engine::Color ReadColor(const engine::Json& j, engine::Color fallback) {
    if (!j.is_object())
        return fallback;
    auto channel = [&j](const char* name, float value) {
        auto it = j.find(name);
        return it != j.end() && it->is_number() ? it->get<float>() : value;
    };
    return {channel("r", fallback.r), channel("g", fallback.g), channel("b", fallback.b), channel("a", fallback.a)};
}

}  // namespace

std::function<bool()>& AdManager::ConsentDecidedCheck() {
    static std::function<bool()> check;
    return check;
}

std::string_view AdManager::ErrorName(Error error) {
    switch (error) {
        case Error::None:
            return "None";
        case Error::NotAvailable:
            return "NotAvailable";
        case Error::NotDecidedConsent:
            return "NotDecidedConsent";
        case Error::NotInternetReachable:
            return "NotInternetReachable";
        case Error::NotInitedYet:
            return "NotInitedYet";
        case Error::FailedToLoad:
            return "FailedToLoad";
        case Error::FailedToPlay:
            return "FailedToPlay";
        case Error::NotLoadedYet:
            return "NotLoadedYet";
        case Error::SkippedByUser:
            return "SkippedByUser";
        case Error::SkippedByConditionToShow:
            return "SkippedByConditionToShow";
    }
    return "Unknown";
}

AdManager::AdManager() {
    using P = engine::RuntimePlatform;
    // The networks' public test ad units, for development builds that ask for test ads.
    testAdIds.push_back(std::make_unique<MopubAdMediation>(P::Android, "b195f8dd8ded45fe847ad89ed1d016da",
                                                           "24534e1901884e398f1253216226017e",
                                                           "920b6145fb1546cf8b5cf2ac34638bb7"));
    testAdIds.push_back(std::make_unique<MopubAdMediation>(P::IPhonePlayer, "0ac59b0996d947309c33f59d6676399f",
                                                           "4f117153f5c24fa6a3a92b818a5eb630",
                                                           "8f000bd5e00246de9c789eed39ff6096"));
    testAdIds.push_back(
        std::make_unique<ApplovinAdMediation>(P::Android, "0a1b2c3d4e5f6a7b", "1b2c3d4e5f6a7b8c", "2c3d4e5f6a7b8c9d"));
    testAdIds.push_back(std::make_unique<ApplovinAdMediation>(P::IPhonePlayer, "3d4e5f6a7b8c9d0e", "4e5f6a7b8c9d0e1f",
                                                              "5f6a7b8c9d0e1f2a"));
    auto ironsourceAndroid = std::make_unique<IronsourceAdMediation>(P::Android);
    ironsourceAndroid->IronsourceAppKey = "85460dcd";
    testAdIds.push_back(std::move(ironsourceAndroid));
    auto ironsourceIos = std::make_unique<IronsourceAdMediation>(P::IPhonePlayer);
    ironsourceIos->IronsourceAppKey = "8545d445";
    testAdIds.push_back(std::move(ironsourceIos));
    testAdIds.push_back(std::make_unique<AdmobAdMediation>(P::Android, "ca-app-pub-3940256099942544/6300978111",
                                                           "ca-app-pub-3940256099942544/1033173712",
                                                           "ca-app-pub-3940256099942544/5224354917"));
    testAdIds.push_back(std::make_unique<AdmobAdMediation>(P::IPhonePlayer, "ca-app-pub-3940256099942544/2934735716",
                                                           "ca-app-pub-3940256099942544/4411468910",
                                                           "ca-app-pub-3940256099942544/1712485313"));
    UnexpectedAdIds = std::make_unique<UnexpectedAdMediaiton>(AdMediationType::Dummy, engine::RuntimePlatform{},
                                                              "unexpected", "unexpected", "unexpected");
}

void from_json(const engine::Json& j, AdManager& m) {
    if (!j.is_object())
        return;
    using engine::detail::ReadField;
    ReadField(j, "isAvailable", m.isAvailable);
    ReadField(j, "intervalToRerequest", m.intervalToRerequest);
    ReadField(j, "intervalToRerequestForFailed", m.intervalToRerequestForFailed);
    ReadField(j, "intervalAdLoadRoutine", m.intervalAdLoadRoutine);
    ReadField(j, "setsDefaultConditions", m.setsDefaultConditions);
    ReadField(j, "mediationType", m.mediationType);
    auto record = [&j](const char* name, AdMediation& target) {
        if (auto it = j.find(name); it != j.end())
            target.ReadRecord(*it);
    };
    record("mopubAdIdsForAndroid", m.mopubAdIdsForAndroid);
    record("mopubAdIdsForIos", m.mopubAdIdsForIos);
    record("maxAdIdsForAndroid", m.maxAdIdsForAndroid);
    record("maxAdIdsForIos", m.maxAdIdsForIos);
    record("ironsourceAdIdsForAndroid", m.ironsourceAdIdsForAndroid);
    record("ironsourceAdIdsForIos", m.ironsourceAdIdsForIos);
    record("admobAdIdsForAndroid", m.admobAdIdsForAndroid);
    record("admobAdIdsForIos", m.admobAdIdsForIos);
    ReadField(j, "usesBanner", m.usesBanner);
    ReadField(j, "showsBannerOnOpen", m.showsBannerOnOpen);
    ReadField(j, "bannerPosition", m.bannerPosition);
    ReadField(j, "bannerBackgroundTemplate", m.bannerBackgroundTemplate);
    if (auto it = j.find("bannerBackgroundColor"); it != j.end()) {
        m.bannerBackgroundColor = ReadColor(*it, m.bannerBackgroundColor);
    }
    ReadField(j, "usesInterstitial", m.usesInterstitial);
    ReadField(j, "usesRewardBasedVideo", m.usesRewardBasedVideo);
    ReadField(j, "admobAppIdForAndroid", m.admobAppIdForAndroid);
    ReadField(j, "admobAppIdForIos", m.admobAppIdForIos);
    ReadField(j, "showsDebugLog", m.showsDebugLog);
    ReadField(j, "modeInDevelopmentBuild", m.modeInDevelopmentBuild);
    ReadField(j, "dummyInsterstitialAdsTemplate", m.dummyInsterstitialAdsTemplate);
    ReadField(j, "appLovinSdkKey", m.appLovinSdkKey);
}

// ---- initialisation ----

void AdManager::Init() {
    if (IsInitialized()) {
        return;
    }
    SetInitialized(true);
    isInitedAdMediation = false;
    isInitedAdUnits = false;
    if (setsDefaultConditions) {
        SetConditionToShow(DefaultInterstitialAdKey,
                           Conditions::DefaultConditionFactory::CreateDefaultConditionToShowInterstitalAds());
    }
    LoadData();
    if (!engine::Scene::Current()) {
        // The resume watch and the load routine live on a scene object; without a scene the service only answers.
        engine::Log::Warning("AdManager: no scene to host the load routine; ads will not load");
        return;
    }
    ApplicationStatusDetector::Instance().OnResume.AddListener(
        [this, alive = std::weak_ptr<char>(lifetime)](engine::TimeSpan span) {
            if (!alive.expired())
                OnResume(span);
        });
    AdLoadRoutine();
}

void AdManager::AdLoadRoutine() {
    BE::DoAfterSeconds(ApplicationStatusDetector::Instance(), SecondsOf(intervalAdLoadRoutine), WhileAlive([this] {
                           if (AdLoadQueue.Any()) {
                               AdLoadQueue.Dequeue().Invoke();
                           }
                           AdLoadRoutine();
                       }));
}

bool AdManager::ShouldUseDummyInterstitialAds() const {
    return engine::Platform::Values().isDevelopmentBuild &&
           (mediationType == AdMediationType::Dummy || modeInDevelopmentBuild == AdMode::TemplateDummy);
}

void AdManager::InitAdMediation() {
    if (isInitedAdMediation || isInitingAdMediation) {
        return;
    }
    isInitingAdMediation = true;
    frameQueue = &MainThreadActionContainer::Instance().ActionContainerOnUpdate();

    const auto& values = engine::Platform::Values();
    std::vector<AdMediation*> candidates;
    if (!values.isDevelopmentBuild || modeInDevelopmentBuild != AdMode::MediationTestAds) {
        candidates = {&mopubAdIdsForAndroid,      &mopubAdIdsForIos,      &maxAdIdsForAndroid,   &maxAdIdsForIos,
                      &ironsourceAdIdsForAndroid, &ironsourceAdIdsForIos, &admobAdIdsForAndroid, &admobAdIdsForIos};
    } else {
        for (auto& test : testAdIds)
            candidates.push_back(test.get());
    }
    adMediation = nullptr;
    for (AdMediation* candidate : candidates) {
        if (candidate->Platform == values.runtimePlatform && candidate->Type == mediationType) {
            adMediation = candidate;
            break;
        }
    }
    if (!adMediation) {
        engine::Log::Error("AdManager: You must set valid ids.");
        adMediation = UnexpectedAdIds.get();
    }
    WireEvents(*adMediation);
    adMediation->InitSdk();

    if (ShouldUseDummyInterstitialAds()) {
        SetTemplateDummyAdMediation();
    }
    engine::Log::Info(engine::Format("AdManager.InitAdMediation: {0}", adMediation->ClassName()));
}

void AdManager::SetTemplateDummyAdMediation() {
    DummyAds* overlay = nullptr;
    if (const engine::Prefab* prefab = engine::PrefabRegistry::Find(dummyInsterstitialAdsTemplate)) {
        engine::GameObject& made = engine::Instantiate(*prefab);
        overlay = made.GetComponent<DummyAds>();
    }
    if (!overlay) {
        // Without its template the dummy ads still load, show and close; only nothing is drawn.
        engine::Log::Error("AdManager: no dummy ad template \"" + dummyInsterstitialAdsTemplate +
                           "\"; the dummy ads show nothing");
        overlay = &engine::GameObject::Create("DummyAds").AddComponent<DummyAds>();
    }
    ownedMediation = std::make_unique<DummyAdMediation>(overlay, engine::Platform::Values().runtimePlatform);
    adMediation = ownedMediation.get();
    WireEvents(*adMediation);
    adMediation->InitSdk();
}

void AdManager::SetInitedAdMediation() {
    // The SDK may report from its own thread; the flags belong to the main thread.
    AtOnce([this] {
        isInitingAdMediation = false;
        isInitedAdMediation = true;
    });
}

void AdManager::InitAdUnits() {
    if (isInitedAdUnits || !adMediation) {
        if (!adMediation)
            engine::Log::Warning("AdManager.InitAdUnits: no ad mediation yet");
        return;
    }
    engine::Log::Info(engine::Format("AdManager.InitAdUnits: {0}", adMediation->ClassName()));
    frameQueue = &MainThreadActionContainer::Instance().ActionContainerOnUpdate();
    if (usesBanner) {
        adMediation->InitBanner();
    }
    if (usesInterstitial) {
        adMediation->InitInterstitial();
        LoadInterstitial();
    }
    if (usesRewardBasedVideo) {
        adMediation->InitRewardedAd();
        LoadRewardedAd();
    }
    isInitedAdUnits = true;
    if (usesBanner) {
        if (showsBannerOnOpen) {
            ShowBannerWithKey(DefaultBannerAdKey, bannerPosition);
        }
        if (ApplicationStatusDetector::IsOrientationRotatable() && !orientationWatched) {
            orientationWatched = true;
            ApplicationStatusDetector::Instance().OnChangeOrientation.AddListener(
                [guarded = WhileAlive([this] { RequestDefaultBannerOnRotation(); })](engine::DeviceOrientation) {
                    guarded();
                });
        }
    }
}

void AdManager::RequestDefaultBannerOnRotation() {
    if (adMediation && adMediation->IsBannerShown) {
        _ShowBanner(DefaultBannerAdKey, bannerPosition, onSuccessBanner, onFailureBanner);
    }
}

// ---- loads ----

void AdManager::LoadBanner() {
    AdLoadQueue.Enqueue(PriorityAction(loadPriorityBanner, [this] {
        if (adMediation)
            adMediation->LoadBanner(bannerPosition);
    }));
}

void AdManager::LoadInterstitial() {
    AdLoadQueue.Enqueue(PriorityAction(loadPriorityInterstitial, [this] {
        if (!adMediation)
            return;
        adMediation->LoadInterstitial();
        AnalyticsManager::Instance().SendEvent(Keys::StartToLoadInterstitialAdKey());
    }));
}

void AdManager::LoadRewardedAd() {
    AdLoadQueue.Enqueue(PriorityAction(loadPriorityReward, [this] {
        if (!adMediation)
            return;
        adMediation->LoadRewardedAd();
        AnalyticsManager::Instance().SendEvent(Keys::StartToLoadRewardAdKey());
    }));
}

void AdManager::LoadInterstitialAfter(const GameTimeSpan& delay) {
    BE::DoAfterSeconds(ApplicationStatusDetector::Instance(), SecondsOf(delay),
                       WhileAlive([this] { LoadInterstitial(); }));
}

void AdManager::LoadRewardedAdAfter(const GameTimeSpan& delay) {
    BE::DoAfterSeconds(ApplicationStatusDetector::Instance(), SecondsOf(delay),
                       WhileAlive([this] { LoadRewardedAd(); }));
}

// ---- showing ----

void AdManager::ShowInterstitial(Action onSuccess, FailureAction onFailure, Action onStart) {
    _ShowInterstitial(DefaultInterstitialAdKey, std::move(onSuccess), std::move(onFailure), std::move(onStart));
}

void AdManager::ShowInterstitialWithKey(const std::string& key, Action onSuccess, FailureAction onFailure,
                                        Action onStart) {
    _ShowInterstitial(key, std::move(onSuccess), std::move(onFailure), std::move(onStart));
}

void AdManager::ShowRewardBasedVideo(RewardAction onSuccess, FailureAction onFailure, Action onStart) {
    _ShowRewardBasedVideo(DefaultRewardBasedVideoAdKey, std::move(onSuccess), std::move(onFailure), std::move(onStart));
}

void AdManager::ShowRewardBasedVideoWithKey(const std::string& key, RewardAction onSuccess, FailureAction onFailure,
                                            Action onStart) {
    _ShowRewardBasedVideo(key, std::move(onSuccess), std::move(onFailure), std::move(onStart));
}

void AdManager::ShowBanner(Action onSuccess, FailureAction onFailure) {
    _ShowBanner(DefaultBannerAdKey, bannerPosition, std::move(onSuccess), std::move(onFailure));
}

void AdManager::ShowBanner(AdPosition position, Action onSuccess, FailureAction onFailure) {
    _ShowBanner(DefaultBannerAdKey, position, std::move(onSuccess), std::move(onFailure));
}

void AdManager::ShowBannerWithKey(const std::string& key, Action onSuccess, FailureAction onFailure) {
    _ShowBanner(key, bannerPosition, std::move(onSuccess), std::move(onFailure));
}

void AdManager::ShowBannerWithKey(const std::string& key, AdPosition position, Action onSuccess,
                                  FailureAction onFailure) {
    _ShowBanner(key, position, std::move(onSuccess), std::move(onFailure));
}

void AdManager::_ShowBanner(const std::string& key, AdPosition position, Action onSuccess, FailureAction onFailure) {
    auto fail = [&onFailure](Error error) {
        if (onFailure)
            onFailure(error);
    };
    if (!isAvailable || !usesBanner) {
        fail(Error::NotAvailable);
        return;
    }
    if (!IsConsentDecided()) {
        fail(Error::NotDecidedConsent);
        RestartConsentFlow();
        return;
    }
    if (!isInitedAdUnits) {
        fail(Error::NotInitedYet);
        return;
    }
    if (!ShouldShowAd(key)) {
        fail(Error::SkippedByConditionToShow);
        return;
    }
    bannerKey = key;
    // The backdrop is drawn only for adapters that ask for one, once their banner has loaded.
    onSuccessBanner = [this, onSuccess = std::move(onSuccess)] {
        if (adMediation && adMediation->ShouldShowCorvCommonBannerBackground) {
            if (auto* backdrop = BannerBackground())
                backdrop->Show(bannerBackgroundColor);
        }
        if (onSuccess)
            onSuccess();
    };
    onFailureBanner = std::move(onFailure);
    bannerPosition = position;
    LoadBanner();
}

void AdManager::HideBanner() {
    if (!adMediation)
        return;
    if (adMediation->ShouldShowCorvCommonBannerBackground) {
        if (auto* backdrop = bannerBackground.Get())
            backdrop->Hide();
    }
    adMediation->HideBanner();
}

void AdManager::DestroyBanner() {
    if (!adMediation)
        return;
    if (adMediation->ShouldShowCorvCommonBannerBackground) {
        if (auto* backdrop = bannerBackground.Get())
            engine::Destroy(&backdrop->gameObject());
        bannerBackground = {};
    }
    adMediation->DestroyBanner();
}

Ads::BannerBackground* AdManager::BannerBackground() {
    if (auto* live = bannerBackground.Get())
        return live;
    if (const engine::Prefab* prefab = engine::PrefabRegistry::Find(bannerBackgroundTemplate)) {
        bannerBackground =
            engine::Ref<Ads::BannerBackground>(engine::Instantiate(*prefab).GetComponent<Ads::BannerBackground>());
    }
    return bannerBackground.Get();
}

void AdManager::GetAdversitingID(std::function<void(const std::string&)> onGotId) {
    sdk::AdvertisingIdentifier::Request(
        [onGotId = std::move(onGotId)](const std::string& id, bool /*trackingEnabled*/, const std::string& error) {
            if (!error.empty())
                engine::Log::Error("ERROR: " + error);
            if (onGotId)
                onGotId(id);
        });
}

bool AdManager::IsBannerShown() const {
    return adMediation && adMediation->IsBannerShown;
}

AdManager::Error AdManager::EnsureCanShowInterstitial(const std::string& key) {
    if (!isAvailable || !usesInterstitial) {
        return Error::NotAvailable;
    }
    if (!IsConsentDecided()) {
        RestartConsentFlow();
        return Error::NotDecidedConsent;
    }
    if (!ShouldShowAd(key)) {
        return Error::SkippedByConditionToShow;
    }
    if (!isInitedAdUnits) {
        return Error::NotInitedYet;
    }
    if (adMediation && adMediation->IsInterstitialLoaded()) {
        return Error::None;
    }
    return IsInternetReachable() ? Error::NotLoadedYet : Error::NotInternetReachable;
}

void AdManager::_ShowInterstitial(const std::string& key, Action onSuccess, FailureAction onFailure, Action onStart) {
    const Error error = EnsureCanShowInterstitial(key);
    if (error != Error::None) {
        if (onFailure)
            onFailure(error);
        if (error == Error::NotLoadedYet) {
            AnalyticsManager::Instance().SendEvent(Keys::NotLoadedInterstitialAdKey(), key);
        }
        return;
    }
    interstitialKey = key;
    onSuccessInterstitial = std::move(onSuccess);
    onFailureInterstitial = std::move(onFailure);
    if (onStart)
        onStart();
    adMediation->ShowInterstitial();
    EmitStartInterstitialEvent(key);
}

void AdManager::_ShowRewardBasedVideo(const std::string& key, RewardAction onSuccess, FailureAction onFailure,
                                      Action onStart) {
    auto fail = [&onFailure](Error error) {
        if (onFailure)
            onFailure(error);
    };
    if (!isAvailable || !usesRewardBasedVideo) {
        fail(Error::NotAvailable);
        return;
    }
    if (!IsConsentDecided()) {
        fail(Error::NotDecidedConsent);
        RestartConsentFlow();
        return;
    }
    if (!ShouldShowAd(key)) {
        fail(Error::SkippedByConditionToShow);
        return;
    }
    if (!isInitedAdUnits) {
        fail(Error::NotInitedYet);
        return;
    }
    if (adMediation && adMediation->IsRewardedAdLoaded()) {
        // A reward belongs to the show it came with; one that came after its ad closed pays nothing here.
        reward.reset();
        rewardKey = key;
        onSuccessRewardBasedVideo = std::move(onSuccess);
        onFailureRewardBasedVideo = std::move(onFailure);
        if (onStart)
            onStart();
        adMediation->ShowRewardedAd();
        return;
    }
    if (!onFailure) {
        return;
    }
    if (!IsInternetReachable()) {
        onFailure(Error::NotInternetReachable);
        return;
    }
    AnalyticsManager::Instance().SendEvent(Keys::NotLoadedRewardAdKey(), key);
    onFailure(Error::NotLoadedYet);
}

bool AdManager::IsInterstitialLoaded() const {
    return adMediation && adMediation->IsInterstitialLoaded();
}

bool AdManager::IsRewardBasedVideoLoaded() const {
    return adMediation && adMediation->IsRewardedAdLoaded();
}

void AdManager::HideInterstitial() {
    if (ShouldUseDummyInterstitialAds() && adMediation)
        adMediation->HideInterstitial(0);
}

void AdManager::HideRewardBasedVideo() {
    if (ShouldUseDummyInterstitialAds() && adMediation)
        adMediation->HideRewardedAd(0, AdReward("Dummy", 1));
}

// ---- counting ----

void AdManager::EmitStartInterstitialEvent(const std::string& key) {
    Trace("EventShowInterstitial: " + key);
    data.TotalImpressionsOfInterstitials += 1;
    SaveData();
    AdImpressionEvent.Invoke(*this, {AdType::Interstitial, data.TotalImpressionsOfInterstitials});
    SendAdImpressionScore();
    AnalyticsManager::Instance().SendEvent(Keys::StartInterstitialAdKey(), key);
    if (datetimeOnLastInterstitial != engine::DateTime::MinValue) {
        const double seconds = GetTimeSpanFromLastInterstitial().TotalSeconds();
        Trace(engine::Format("Interstitial interval end-start: {0}", seconds));
        AnalyticsManager::Instance().SendEvent(Keys::IntervalFromLastInterstitialKey(), seconds);
    }
}

void AdManager::CountRewardedImpression() {
    data.TotalImpressionsOfRewardedVideos += 1;
    SaveData();
    AdImpressionEvent.Invoke(*this, {AdType::Rewarded, data.TotalImpressionsOfRewardedVideos});
    SendAdImpressionScore();
    AnalyticsManager::Instance().SendEvent(Keys::StartRewardAdKey(), rewardKey);
}

void AdManager::SendAdImpressionScore() {
    const int total = data.TotalImpressionsOfInterstitials + data.TotalImpressionsOfRewardedVideos;
    if (total == 5) {
        AnalyticsManager::Instance().SendEvent(Keys::AdImpression5TimesKey());
    }
    const auto type = User::UserDataManager::Instance().GetConversionValueType();
    if (type == User::ConversionValueType::AdImpressions) {
        Analytics::AnalyticsServices::Instance().UpdateConversionValue(
            type, data.TotalImpressionsOfInterstitials + 2 * data.TotalImpressionsOfRewardedVideos);
    }
}

void AdManager::SaveData() {
    PlayerPrefs::SaveEncryptedObject(AdDataKey, data);
}

void AdManager::LoadData() {
    data = PlayerPrefs::LoadEncryptedObject<AdData>(AdDataKey).value_or(AdData{});
}

void AdManager::ResetData() {
    PlayerPrefs::DeleteEncryptedKey(AdDataKey);
    PlayerPrefs::Save();
    data = AdData{};
}

// ---- conditions and clocks ----

void AdManager::SetConditionToShow(const std::string& key, Conditions::ConditionPtr condition) {
    if (!condition || key.empty()) {
        return;
    }
    conditionsToShow[key] = std::move(condition);
}

bool AdManager::ShouldShowAd(const std::string& key) const {
    if (key.empty()) {
        return true;
    }
    auto it = conditionsToShow.find(key);
    return it == conditionsToShow.end() || it->second->IsSatisfied();
}

engine::TimeSpan AdManager::GetTimeSpanFromLastInterstitial() const {
    return engine::Clock::Now() - datetimeOnLastInterstitial;
}

engine::TimeSpan AdManager::GetTimeSpanFromLastRewardSuccess() const {
    return engine::Clock::Now() - datetimeOnLastRewardSuccess;
}

void AdManager::OnResume(engine::TimeSpan span) {
    // Local wall time already ran on while suspended, so the time away counts twice toward the intervals.
    if (datetimeOnLastInterstitial != engine::DateTime::MinValue) {
        datetimeOnLastInterstitial = datetimeOnLastInterstitial.Subtract(span);
    }
    if (datetimeOnLastRewardSuccess != engine::DateTime::MinValue) {
        datetimeOnLastRewardSuccess = datetimeOnLastRewardSuccess.Subtract(span);
    }
}

// ---- adapter callbacks ----

std::function<void()> AdManager::WhileAlive(std::function<void()> action) const {
    return [alive = std::weak_ptr<char>(lifetime), action = std::move(action)] {
        if (!alive.expired())
            action();
    };
}

void AdManager::OnNextFrame(std::function<void()> work) {
    work = WhileAlive(std::move(work));
    if (engine::MainThread::IsCurrent()) {
        MainThreadActionContainer::Instance().AddActionOnUpdate(std::move(work));
    } else if (frameQueue) {
        frameQueue->Add(std::move(work));
    } else {
        engine::Log::Warning("AdManager: an ad callback came off the main thread before the queue was known; dropped");
    }
}

void AdManager::AtOnce(std::function<void()> work) {
    if (engine::MainThread::IsCurrent()) {
        work();
    } else {
        OnNextFrame(std::move(work));
    }
}

void AdManager::Trace(const std::string& text) const {
    if (showsDebugLog && engine::Platform::Values().isDevelopmentBuild) {
        engine::Log::Info(text);
    }
}

void AdManager::WireEvents(AdMediation& m) {
    m.OnBannerLoaded.AddListener([this](const std::string& unit) {
        Trace("OnBannerLoaded: " + unit);
        OnNextFrame([this] {
            if (adMediation)
                adMediation->ShowBanner();
            AnalyticsManager::Instance().SendEvent(Keys::ShowBannerKey(), bannerKey);
            auto success = std::move(onSuccessBanner);
            onSuccessBanner = {};
            onFailureBanner = {};
            if (success)
                success();
        });
    });
    m.OnBannerFailed.AddListener([this](const std::string& unit, const std::string& error) {
        Trace("OnBannerFailed: " + unit + " error: " + error);
        OnNextFrame([this] {
            auto failure = std::move(onFailureBanner);
            onSuccessBanner = {};
            onFailureBanner = {};
            if (failure)
                failure(Error::FailedToLoad);
        });
    });
    m.OnBannerClicked.AddListener([this](const std::string& unit) {
        Trace("OnBannerClicked: " + unit);
        OnNextFrame([this] { AnalyticsManager::Instance().SendEvent(Keys::ClickBannerKey(), bannerKey); });
    });
    m.OnBannerRevenuePaid.AddListener([this](const std::string& unit, const AdRevenue& revenue) {
        Trace(engine::Format("OnBannerRevenuePaid: {0}: {1} {2}", unit, revenue.Revenue, revenue.CurrencyCode));
        OnNextFrame([revenue] { SendAdRevenueEvent(revenue); });
    });

    m.OnInterstitialLoaded.AddListener([this](const std::string& unit) { Trace("OnInterstitialLoaded: " + unit); });
    m.OnInterstitialShown.AddListener([this](const std::string& unit) { Trace("OnInterstitialShown: " + unit); });
    m.OnInterstitialClicked.AddListener([this](const std::string& unit) {
        Trace("OnInterstitialClicked: " + unit);
        OnNextFrame([this] {
            if (isInterstitialClicked)
                return;
            isInterstitialClicked = true;
            AnalyticsManager::Instance().SendEvent(Keys::ClickInterstitialAdKey(), interstitialKey);
        });
    });
    m.OnInterstitialHidden.AddListener([this](const std::string& unit) {
        Trace("OnInterstitialHidden: " + unit);
        OnNextFrame([this] { HandleInterstitialHidden(); });
    });
    m.OnInterstitialRevenuePaid.AddListener([this](const std::string& unit, const AdRevenue& revenue) {
        Trace(engine::Format("OnInterstitialRevenuePaid: {0}: {1} {2}", unit, revenue.Revenue, revenue.CurrencyCode));
        AtOnce([revenue] { SendAdRevenueEvent(revenue); });
    });
    m.OnInterstitialFalied.AddListener([this](const std::string& unit, const std::string& error) {
        Trace("OnInterstitialFailed: " + unit + " error: " + error);
        OnNextFrame([this, error] {
            engine::Log::Warning(error);
            AnalyticsManager::Instance().SendEvent(Keys::FailToLoadInterstitialAdKey(), error);
            LoadInterstitialAfter(intervalToRerequestForFailed);
        });
    });
    m.OnInterstitialFailedToPlay.AddListener([this](const std::string& unit, const std::string& error) {
        Trace("OnInterstitialFailedToPlay: " + unit + " error: " + error);
        OnNextFrame([this, error] {
            engine::Log::Warning(error);
            AnalyticsManager::Instance().SendEvent(Keys::FailToPlayInterstitialAdKey(), error);
            auto failure = std::move(onFailureInterstitial);
            onSuccessInterstitial = {};
            onFailureInterstitial = {};
            if (failure)
                failure(Error::FailedToPlay);
            LoadInterstitialAfter(intervalToRerequest);
        });
    });

    m.OnRewardedAdLoaded.AddListener([this](const std::string& unit) { Trace("OnRewardedAdLoaded: " + unit); });
    m.OnRewardedAdShown.AddListener([this](const std::string& unit) {
        Trace("OnRewardedAdShown: " + unit);
        AtOnce([this] { CountRewardedImpression(); });
    });
    m.OnRewardedAdClicked.AddListener([this](const std::string& unit) {
        Trace("OnRewardedAdClicked: " + unit);
        OnNextFrame([this] {
            if (isRewardBasedVideoClicked)
                return;
            isRewardBasedVideoClicked = true;
            AnalyticsManager::Instance().SendEvent(Keys::ClickRewardAdKey(), rewardKey);
        });
    });
    m.OnRewardedAdReceivedReward.AddListener([this](const std::string& unit, const AdReward& received) {
        Trace(engine::Format("OnRewardedAdReceivedReward: {0} label:{1} amount:{2}", unit, received.Label,
                             received.Amount));
        AtOnce([this, received] { reward = received; });
    });
    m.OnRewardedAdHidden.AddListener([this](const std::string& unit) {
        Trace("OnRewardedAdHidden: " + unit);
        OnNextFrame([this] { HandleRewardedHidden(); });
    });
    m.OnRewardedAdRevenuePaid.AddListener([this](const std::string& unit, const AdRevenue& revenue) {
        Trace(engine::Format("OnRewardedAdRevenuePaid: {0}: {1} {2}", unit, revenue.Revenue, revenue.CurrencyCode));
        AtOnce([revenue] { SendAdRevenueEvent(revenue); });
    });
    m.OnRewardedAdFailed.AddListener([this](const std::string& unit, const std::string& error) {
        Trace("OnRewardedAdFailed: " + unit + " error: " + error);
        OnNextFrame([this, error] {
            engine::Log::Warning(error);
            AnalyticsManager::Instance().SendEvent(Keys::FailToLoadRewardAdKey(), error);
            LoadRewardedAdAfter(intervalToRerequestForFailed);
        });
    });
    m.OnRewardedAdFailedToPlay.AddListener([this](const std::string& unit, const std::string& error) {
        Trace("OnRewardedAdFailedToPlay: " + unit + " error: " + error);
        OnNextFrame([this, error] {
            engine::Log::Warning(error);
            AnalyticsManager::Instance().SendEvent(Keys::FailToPlayRewardAdKey(), error);
            auto failure = std::move(onFailureRewardBasedVideo);
            onSuccessRewardBasedVideo = {};
            onFailureRewardBasedVideo = {};
            if (failure)
                failure(Error::FailedToPlay);
            LoadRewardedAdAfter(intervalToRerequest);
        });
    });
}

void AdManager::HandleInterstitialHidden() {
    if (datetimeOnLastInterstitial != engine::DateTime::MinValue) {
        const double seconds = GetTimeSpanFromLastInterstitial().TotalSeconds();
        Trace(engine::Format("Interstitial interval end-end: {0}", seconds));
        AnalyticsManager::Instance().SendEvent(Keys::IntervalBetweenEndOfInterstitialKey(), seconds);
    }
    auto& user = User::UserDataManager::Instance();
    datetimeOnLastInterstitial = engine::Clock::Now();
    totalGamesOnLastInterstitial = user.GetTotalGames();
    AnalyticsManager::Instance().SendEvent(Keys::CountInterstitialAdKey(), user.IncrementInterstitialCount());
    AnalyticsManager::Instance().SendEvent(Keys::EndInterstitialAdKey(), interstitialKey);
    auto success = std::move(onSuccessInterstitial);
    onSuccessInterstitial = {};
    onFailureInterstitial = {};
    isInterstitialClicked = false;
    if (success)
        success();
    LoadInterstitialAfter(intervalToRerequest);
}

void AdManager::HandleRewardedHidden() {
    bool watchedAll = false;
    auto success = std::move(onSuccessRewardBasedVideo);
    auto failure = std::move(onFailureRewardBasedVideo);
    onSuccessRewardBasedVideo = {};
    onFailureRewardBasedVideo = {};
    if (reward) {
        const AdReward paid = *reward;
        reward.reset();
        watchedAll = true;
        if (success) {
            datetimeOnLastRewardSuccess = engine::Clock::Now();
            success(paid);
        }
    } else if (failure) {
        failure(Error::SkippedByUser);
    }
    AnalyticsManager::Instance().SendEvent(Keys::CountRewardAdKey(),
                                           User::UserDataManager::Instance().IncrementRewardCount());
    AnalyticsManager::Instance().SendEvent(Keys::EndRewardAdKey(), rewardKey, watchedAll);
    isRewardBasedVideoClicked = false;
    LoadRewardedAdAfter(intervalToRerequest);
}

}  // namespace Corvane::Ads
