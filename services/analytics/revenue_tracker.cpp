#include "services/analytics/revenue_tracker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "engine/text/number_text.h"
#include "framework/core/settings_object.h"
#include "framework/remote_config/remote_config_manager.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/user_data_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/extended_event_keys.h"

namespace Corvane::User {
namespace {

using Analytics::AnalyticsManager;
using Analytics::ExtendedEventKeys;
using IOUtility::PlayerPrefs;

std::unique_ptr<RevenueTracker>& Slot() {
    static std::unique_ptr<RevenueTracker> instance;
    return instance;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Adds without wrapping: a total at its limit stays there.
int64_t SaturatingAdd(int64_t total, int64_t added) {
    int64_t sum = 0;
    return __builtin_add_overflow(total, added, &sum) ? std::numeric_limits<int64_t>::max() : sum;
}

}  // namespace

RevenueTracker& RevenueTracker::Instance() {
    auto& instance = Slot();
    if (!instance) {
        instance.reset(new RevenueTracker());
        SettingsObjects::RegisterReset([] { Slot().reset(); });
    }
    return *instance;
}

RevenueTracker::RevenueTracker() {
    Load();
}

void RevenueTracker::Load() {
    container = RevenueContainer{};
    if (!PlayerPrefs::HasEncryptedKey(ContainerKey)) {
        return;
    }
    auto json = engine::ParseJson(PlayerPrefs::LoadEncryptedString(ContainerKey, ""));
    if (json && json->is_object()) {
        from_json(*json, container);
        return;
    }
    const auto& cipher = PlayerPrefs::Cipher();
    engine::PreferenceStore::SetString(cipher.EncryptString(UnreadableContainerKey),
                                       engine::PreferenceStore::GetString(cipher.EncryptString(ContainerKey), ""));
    PlayerPrefs::Save();
    engine::Log::Error(
        engine::Format("The ad revenue totals ({0}) cannot be read; they are kept as {1} and counting "
                       "starts again from zero",
                       ContainerKey, UnreadableContainerKey));
}

bool RevenueTracker::Save() {
    return PlayerPrefs::SaveEncryptedObject(ContainerKey, container);
}

void RevenueTracker::Init() {
    std::weak_ptr<int> token = alive;
    RemoteConfig::RemoteConfigManager::Instance().FetchAsyncAndActivateFetched([token](bool) {
        if (!token.expired()) {
            Instance().ReadThresholds();
        }
    });
}

void RevenueTracker::ReadThresholds() {
    const std::string text = RemoteConfig::RemoteConfigManager::Instance().GetString(ThresholdsKey, "");
    ThresholdsToReport = ParseThresholds(text);
    if (text.empty()) {
        return;
    }
    std::string joined;
    for (float threshold : ThresholdsToReport) {
        joined += (joined.empty() ? "" : ", ") + engine::FormatFloat(threshold);
    }
    engine::Log::Info(std::string("RevenueTracker.Init: cvn_iaa_report_thresholds: ") + joined);
}

std::vector<float> RevenueTracker::ParseThresholds(std::string_view text) {
    std::vector<float> thresholds;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view piece = Trim(text.substr(0, comma));
        float value = 0;
        if (!engine::TryParseFloat(piece, value)) {
            value = 0;
        }
        if (std::isfinite(value) && value > 0 &&
            std::find(thresholds.begin(), thresholds.end(), value) == thresholds.end()) {
            thresholds.push_back(value);
        }
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    std::sort(thresholds.begin(), thresholds.end());
    return thresholds;
}

int64_t RevenueTracker::TotalAdRevenue() const {
    return SaturatingAdd(SaturatingAdd(container.TotalBannerAdRevenue, container.TotalInterstitialAdRevenue),
                         container.TotalRewardedAdRevenue);
}

void RevenueTracker::AddRevenue(RevenueType type, int64_t added, std::string_view currencyCode) {
    auto& analytics = AnalyticsManager::Instance();
    const std::string code(currencyCode);
    if (code.empty() || Upper(code) != "USD") {
        analytics.SendEvent(ExtendedEventKeys::ReportIaaUnexpectedCurrency(), code);
        return;
    }
    if (added < 0) {
        // The totals only grow; a negative impression revenue is a fault of its sender.
        engine::Log::Warning(engine::Format("RevenueTracker: a negative revenue {0} is not added", added));
        return;
    }
    switch (type) {
        case RevenueType::BannerAd:
            container.TotalBannerAdRevenue = SaturatingAdd(container.TotalBannerAdRevenue, added);
            break;
        case RevenueType::InterstitialAd:
            container.TotalInterstitialAdRevenue = SaturatingAdd(container.TotalInterstitialAdRevenue, added);
            break;
        case RevenueType::RewardedAd:
            container.TotalRewardedAdRevenue = SaturatingAdd(container.TotalRewardedAdRevenue, added);
            break;
    }
    const int days = UserDataManager::Instance().GetTimeSpanFromInstall().Days();
    const int64_t total = TotalAdRevenue();
    analytics.SendEvent(ExtendedEventKeys::ReportIaaTotalValue(), total, code, engine::FormatInt(days));
    analytics.SendEvent(ExtendedEventKeys::ReportIaaAddedValue(), static_cast<double>(added) / 1e6, code);
    auto& reported = container.ReportedTotalAdRevenues;
    for (float threshold : ThresholdsToReport) {
        // Compared in millionths: a float threshold such as 0.1 lies a little above its decimal value, and the
        // total that reaches the decimal value must count.
        const auto thresholdMicros = static_cast<int64_t>(std::llround(static_cast<double>(threshold) * 1e6));
        if (total >= thresholdMicros && std::find(reported.begin(), reported.end(), threshold) == reported.end()) {
            analytics.SendEvent(ExtendedEventKeys::CreateReportIaaOverValue(threshold));
            reported.push_back(threshold);
        }
    }
    Save();
}

}  // namespace Corvane::User
