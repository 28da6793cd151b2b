#include "sdk/ad_mediation_sdk.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

// The "ad_mediation" section of sdk.json, read at each request so that a test's settings apply at once.
struct Settings {
    double initSeconds = 0.5;  // real seconds from the start to the initialised callback
    double loadSeconds = 1.0;  // real seconds from a load request to its answer
    double fillRate = 1.0;     // share of loads that fill, spread evenly: 0.5 fails every other load
    double showSeconds = 3.0;  // real seconds an interstitial or rewarded ad stays on screen
    bool displayFails = false;
    bool watchesToEnd = true;  // whether the viewer of a rewarded ad earns its reward
    double lateRewardSeconds = 0;  // above 0: the reward comes this long after the ad closed, not before
    int clicks = 0;            // clicks on each ad shown
    double revenue = 0.002;    // per impression, in US dollars
    std::string network = "StandInNetwork";
    std::string rewardLabel = "Reward";
    int rewardAmount = 1;
    std::string errorMessage = "No fill";
    AnswerThread answerThread = AnswerThread::Main;
};

Settings Read() {
    Settings s;
    const auto& config = SdkConfig::Current();
    auto number = [&config](const char* key, double fallback) {
        const auto* v = config.Find("ad_mediation", key);
        return v && v->is_number() ? v->get<double>() : fallback;
    };
    auto text = [&config](const char* key, const std::string& fallback) {
        const auto* v = config.Find("ad_mediation", key);
        return v && v->is_string() ? v->get<std::string>() : fallback;
    };
    s.initSeconds = number("init_seconds", s.initSeconds);
    s.loadSeconds = number("load_seconds", s.loadSeconds);
    s.fillRate = std::clamp(number("fill_rate", s.fillRate), 0.0, 1.0);
    s.showSeconds = number("show_seconds", s.showSeconds);
    s.displayFails = text("display_outcome", "ok") == "failure";
    s.watchesToEnd = text("rewarded_watch", "complete") == "complete";
    s.lateRewardSeconds = number("late_reward_seconds", s.lateRewardSeconds);
    s.clicks = static_cast<int>(number("clicks", s.clicks));
    s.revenue = number("revenue", s.revenue);
    s.network = text("network", s.network);
    s.rewardLabel = text("reward_label", s.rewardLabel);
    s.rewardAmount = static_cast<int>(number("reward_amount", s.rewardAmount));
    s.errorMessage = text("error_message", s.errorMessage);
    s.answerThread = text("answer_thread", "main") == "worker" ? AnswerThread::Worker : AnswerThread::Main;
    return s;
}

// Requests come on the main thread, answers on the main thread or the worker.
struct State {
    std::mutex mutex;
    AdMediationSdk::Callbacks callbacks;
    bool initialized = false;
    bool verbose = false;
    std::set<std::string> readyInterstitials;
    std::set<std::string> readyRewarded;
    std::map<std::string, bool> bannersShown;  // every banner made, and whether it shows
    double fillCredit = 0;                     // the share of a fill owed to the next load

    void Clear() {
        std::lock_guard lock(mutex);
        callbacks = {};
        initialized = false;
        verbose = false;
        readyInterstitials.clear();
        readyRewarded.clear();
        bannersShown.clear();
        fillCredit = 0;
    }
};

State& The() {
    static State& state = *[] {
        auto* s = new State;
        StandIns::RegisterReset([s] { s->Clear(); });
        return s;
    }();
    return state;
}

AdMediationSdk::Callbacks CallbacksNow() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    return s.callbacks;
}

// Whether the next load fills: the fill rate, spread evenly over the loads, the same on every run.
bool NextLoadFills(double fillRate) {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    s.fillCredit += fillRate;
    if (s.fillCredit >= 1 - 1e-9) {
        s.fillCredit -= 1;
        return true;
    }
    return false;
}

AdMediationSdk::AdInfo InfoOf(const std::string& unit, const char* format, const Settings& s) {
    return {unit, format, s.network, "", s.revenue, "exact"};
}

template <typename F, typename... Args>
void Call(const F& callback, Args&&... args) {
    if (callback)
        callback(std::forward<Args>(args)...);
}

engine::Json UnitMembers(const std::string& unit) {
    return {{"ad_unit_id", unit}};
}

enum class Format { Interstitial, Rewarded };

void Load(Format format, const std::string& unit) {
    const Settings s = Read();
    const bool fills = NextLoadFills(s.fillRate);
    Answer(s.answerThread, s.loadSeconds, [format, unit, fills, s] {
        const auto callbacks = CallbacksNow();
        const char* name = format == Format::Interstitial ? "INTER" : "REWARDED";
        if (!fills) {
            const AdMediationSdk::ErrorInfo error{204, s.errorMessage};
            Call(format == Format::Interstitial ? callbacks.onInterstitialLoadFailed : callbacks.onRewardedLoadFailed,
                 unit, error);
            return;
        }
        {
            auto& state = The();
            std::lock_guard lock(state.mutex);
            (format == Format::Interstitial ? state.readyInterstitials : state.readyRewarded).insert(unit);
        }
        Call(format == Format::Interstitial ? callbacks.onInterstitialLoaded : callbacks.onRewardedLoaded, unit,
             InfoOf(unit, name, s));
    });
}

bool TakeReady(Format format, const std::string& unit) {
    auto& state = The();
    std::lock_guard lock(state.mutex);
    auto& ready = format == Format::Interstitial ? state.readyInterstitials : state.readyRewarded;
    return ready.erase(unit) > 0;
}

void Show(Format format, const std::string& unit) {
    const Settings s = Read();
    const bool ready = TakeReady(format, unit);
    const bool inter = format == Format::Interstitial;
    const auto info = InfoOf(unit, inter ? "INTER" : "REWARDED", s);
    if (!ready || s.displayFails) {
        const AdMediationSdk::ErrorInfo error{ready ? -1 : -24, ready ? "Display failed" : "Ad not ready"};
        Answer(s.answerThread, 0, [inter, unit, error, info] {
            const auto callbacks = CallbacksNow();
            Call(inter ? callbacks.onInterstitialDisplayFailed : callbacks.onRewardedDisplayFailed, unit, error, info);
        });
        return;
    }
    Answer(s.answerThread, 0, [inter, unit, info, s] {
        const auto callbacks = CallbacksNow();
        Call(inter ? callbacks.onInterstitialDisplayed : callbacks.onRewardedDisplayed, unit, info);
        Call(inter ? callbacks.onInterstitialRevenuePaid : callbacks.onRewardedRevenuePaid, unit, info);
        for (int i = 0; i < s.clicks; ++i) {
            Call(inter ? callbacks.onInterstitialClicked : callbacks.onRewardedClicked, unit, info);
        }
        Answer(s.answerThread, s.showSeconds, [inter, unit, info, s] {
            const auto later = CallbacksNow();
            const bool rewards = !inter && s.watchesToEnd;
            const AdMediationSdk::Reward reward{s.rewardLabel, s.rewardAmount};
            if (rewards && s.lateRewardSeconds <= 0)
                Call(later.onRewardedReceivedReward, unit, reward, info);
            Call(inter ? later.onInterstitialHidden : later.onRewardedHidden, unit, info);
            if (rewards && s.lateRewardSeconds > 0) {
                Answer(s.answerThread, s.lateRewardSeconds, [unit, reward, info] {
                    Call(CallbacksNow().onRewardedReceivedReward, unit, reward, info);
                });
            }
        });
    });
}

}  // namespace

void AdMediationSdk::SetCallbacks(Callbacks callbacks) {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    s.callbacks = std::move(callbacks);
}

void AdMediationSdk::SetSdkKey(std::string_view key) {
    // The key itself stays out of the log.
    CallLog::Append("ad_mediation", "SetSdkKey", {{"key_length", key.size()}});
}

namespace {

// On iOS 14.5 and later the SDK's own consent flow puts the system's tracking question before it starts.
bool AsksForTracking() {
    const auto& config = SdkConfig::Current();
    const auto* platform = config.Find("device", "platform");
    if (!platform || *platform != "ios") {
        return false;
    }
    const auto* version = config.Find("device", "os_version");
    const std::string text = version ? version->get<std::string>() : "17.0";
    int major = 0;
    int minor = 0;
    std::sscanf(text.c_str(), "%d.%d", &major, &minor);
    return major > 14 || (major == 14 && minor >= 5);
}

}  // namespace

void AdMediationSdk::InitializeSdk() {
    CallLog::Append("ad_mediation", "InitializeSdk");
    if (AsksForTracking()) {
        const auto* answer = SdkConfig::Current().Find("device", "tracking_authorization");
        CallLog::Append("ad_mediation", "RequestTrackingAuthorization",
                        {{"status", answer ? answer->get<std::string>() : std::string("authorized")}});
    }
    const Settings s = Read();
    Answer(s.answerThread, s.initSeconds, [] {
        {
            auto& state = The();
            std::lock_guard lock(state.mutex);
            state.initialized = true;
        }
        Call(CallbacksNow().onSdkInitialized);
    });
}

bool AdMediationSdk::IsInitialized() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

void AdMediationSdk::SetVerboseLogging(bool enabled) {
    CallLog::Append("ad_mediation", "SetVerboseLogging", {{"enabled", enabled}});
    auto& s = The();
    std::lock_guard lock(s.mutex);
    s.verbose = enabled;
}

std::string AdMediationSdk::ConsentDialogState() {
    // "Unknown" before initialisation, as the SDK tells; afterwards the configured state.
    if (!IsInitialized())
        return "Unknown";
    const auto* v = SdkConfig::Current().Find("ad_mediation", "consent_dialog_state");
    return v && v->is_string() ? v->get<std::string>() : "DoesNotApply";
}

void AdMediationSdk::SetHasUserConsent(bool consented) {
    CallLog::Append("ad_mediation", "SetHasUserConsent", {{"consented", consented}});
}

void AdMediationSdk::ShowMediationDebugger() {
    CallLog::Append("ad_mediation", "ShowMediationDebugger");
}

void AdMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    CallLog::Append("ad_mediation", "CreateBanner",
                    {{"ad_unit_id", adUnitId}, {"position", static_cast<int>(position)}});
    const Settings s = Read();
    const bool fills = NextLoadFills(s.fillRate);
    {
        auto& state = The();
        std::lock_guard lock(state.mutex);
        state.bannersShown[adUnitId] = false;
    }
    Answer(s.answerThread, s.loadSeconds, [adUnitId, fills, s] {
        const auto callbacks = CallbacksNow();
        if (!fills) {
            Call(callbacks.onBannerLoadFailed, adUnitId, ErrorInfo{204, s.errorMessage});
            return;
        }
        const auto info = InfoOf(adUnitId, "BANNER", s);
        Call(callbacks.onBannerLoaded, adUnitId, info);
        Call(callbacks.onBannerRevenuePaid, adUnitId, info);
    });
}

void AdMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) {
    CallLog::Append("ad_mediation", "SetBannerBackgroundColor", {{"ad_unit_id", adUnitId}, {"color", {r, g, b, a}}});
}

void AdMediationSdk::ShowBanner(const std::string& adUnitId) {
    CallLog::Append("ad_mediation", "ShowBanner", UnitMembers(adUnitId));
    auto& state = The();
    std::lock_guard lock(state.mutex);
    if (auto it = state.bannersShown.find(adUnitId); it != state.bannersShown.end())
        it->second = true;
}

void AdMediationSdk::HideBanner(const std::string& adUnitId) {
    CallLog::Append("ad_mediation", "HideBanner", UnitMembers(adUnitId));
    auto& state = The();
    std::lock_guard lock(state.mutex);
    if (auto it = state.bannersShown.find(adUnitId); it != state.bannersShown.end())
        it->second = false;
}

void AdMediationSdk::DestroyBanner(const std::string& adUnitId) {
    CallLog::Append("ad_mediation", "DestroyBanner", UnitMembers(adUnitId));
    auto& state = The();
    std::lock_guard lock(state.mutex);
    state.bannersShown.erase(adUnitId);
}

void AdMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    CallLog::Append("ad_mediation", "LoadInterstitial", UnitMembers(adUnitId));
    Load(Format::Interstitial, adUnitId);
}

bool AdMediationSdk::IsInterstitialReady(const std::string& adUnitId) {
    auto& state = The();
    std::lock_guard lock(state.mutex);
    return state.readyInterstitials.count(adUnitId) > 0;
}

void AdMediationSdk::ShowInterstitial(const std::string& adUnitId) {
    CallLog::Append("ad_mediation", "ShowInterstitial", UnitMembers(adUnitId));
    Show(Format::Interstitial, adUnitId);
}

void AdMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    CallLog::Append("ad_mediation", "LoadRewardedAd", UnitMembers(adUnitId));
    Load(Format::Rewarded, adUnitId);
}

bool AdMediationSdk::IsRewardedAdReady(const std::string& adUnitId) {
    auto& state = The();
    std::lock_guard lock(state.mutex);
    return state.readyRewarded.count(adUnitId) > 0;
}

void AdMediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    CallLog::Append("ad_mediation", "ShowRewardedAd", UnitMembers(adUnitId));
    Show(Format::Rewarded, adUnitId);
}

}  // namespace sdk
