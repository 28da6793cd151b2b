#include "framework/user/user_data_manager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/saturating.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "framework/remote_config/remote_config_manager.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/achievement_manager.h"
#include "framework/user/in_game_item_logger.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/default_event_keys.h"

namespace Corvane::User {
namespace {

using Analytics::AnalyticsManager;
using Analytics::DefaultEventKeys;
using IOUtility::PlayerPrefs;

void RefuseNegative(int32_t delta) {
    if (delta < 0) {
        throw std::invalid_argument("Must greater than 0");
    }
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

std::string UserDataManager::FormatDate(engine::DateTime date) { return date.ToString(DateTimeFormat); }

engine::DateTime UserDataManager::ParseDate(std::string_view text) {
    // Exactly "yyyyMMddHHmmss"; anything else is the smallest date.
    if (text.size() != 14 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return engine::DateTime::MinValue;
    }
    auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
    const int hour = number(8, 2), minute = number(10, 2), second = number(12, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > engine::DateTime::DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return engine::DateTime::MinValue;
    }
    return engine::DateTime(year, month, day, hour, minute, second);
}

engine::DateTime UserDataManager::UserData::FirstLoginDate() const { return ParseDate(firstLongDateString); }
void UserDataManager::UserData::SetFirstLoginDate(engine::DateTime date) { firstLongDateString = FormatDate(date); }
engine::DateTime UserDataManager::UserData::LastLoginDate() const { return ParseDate(lastLongDateString); }
void UserDataManager::UserData::SetLastLoginDate(engine::DateTime date) { lastLongDateString = FormatDate(date); }

const std::unordered_map<std::string, size_t>& UserDataManager::UserData::Index() {
    if (!indexBuilt) {
        keyToIndex.clear();
        const size_t n = std::min(ExtensionValueKeys.size(), ExtensionValues.size());
        for (size_t i = 0; i < n; ++i) {
            keyToIndex.emplace(ExtensionValueKeys[i], i);
        }
        indexBuilt = true;
    }
    return keyToIndex;
}

UserDataManager::ExtensionValue* UserDataManager::UserData::Find(const std::string& key) {
    const auto& index = Index();
    auto it = index.find(key);
    return it == index.end() ? nullptr : &ExtensionValues[it->second];
}

void UserDataManager::UserData::AddValue(const std::string& key, ExtensionValue value) {
    if (ExtensionValue* known = Find(key)) {
        *known = value;
        return;
    }
    Index();
    ExtensionValueKeys.push_back(key);
    ExtensionValues.push_back(value);
    keyToIndex.emplace(key, ExtensionValues.size() - 1);
}

std::unordered_map<std::string, UserDataManager::ExtensionValue> UserDataManager::UserData::KeyToValue() {
    std::unordered_map<std::string, ExtensionValue> map;
    for (const auto& [key, index] : Index()) {
        map.emplace(key, ExtensionValues[index]);
    }
    return map;
}

void UserDataManager::Init() {
    if (IsInitialized()) {
        return;
    }
    SetInitialized(true);
    if (auto stored = PlayerPrefs::LoadEncryptedObject<UserData>(UserDataKey)) {
        data = std::move(*stored);
    } else {
        data = UserData{};
    }
    std::sort(scoreGroups.begin(), scoreGroups.end());
    if (IsFirstLogin()) {
        data.SetFirstLoginDate(engine::Clock::Now());
        Save();
    }
    RemoteConfig::RemoteConfigManager::Instance().AddFetchedForABTestEventListener(
        [] { Instance().OnABTestFetched(); }, [](RemoteConfig::RemoteConfigManager::Error) {});
    if (IsBlank(data.FirstInstallVersion)) {
        data.FirstInstallVersion = engine::Platform::Values().applicationVersion;
        Save();
    }
    Analytics::AnalyticsServices::Instance().SetFirebaseUserPropertyFirstInstallVersion(data.FirstInstallVersion);
}

void UserDataManager::OnABTestFetched() {
    const std::string text = RemoteConfig::RemoteConfigManager::Instance().GetString(ConversionValueTypeKey, "");
    ConversionValueType converted = conversionValueType;
    if (ConversionValueTypeConverter::Convert(text, converted)) {
        conversionValueType = converted;
        return;
    }
    const std::string current(ConversionValueTypeName(conversionValueType));
    engine::Log::Error(engine::Format(
        "RemoteConfig に \"{0}\" を設定してください。設定されるまでは現在の種類 \"{1}\" を使います。\n"
        "Please set \"{0}\" in the remote configuration. Until it is set, the current type \"{1}\" is used.",
        ConversionValueTypeKey, current));
}

bool UserDataManager::IsFirstLogin() const { return data.FirstLoginDate() == engine::DateTime::MinValue; }

bool UserDataManager::Login() {
    const engine::DateTime now = engine::Clock::Now();
    const engine::DateTime last = data.LastLoginDate();
    const int days = (now.Date() - last.Date()).Days();
    bool newDay = false;
    if (days >= 1) {
        data.TotalLoginDays += 1;
        data.ContinuousLoginDays = days == 1 ? data.ContinuousLoginDays + 1 : 1;
        newDay = true;
    }
    // Every start, a clock set back included, stores its own date.
    data.SetLastLoginDate(now);
    Save();
    AchievementManager::Instance().CheckLoginAchievements();
    return newDay;
}

int32_t UserDataManager::IncrementGamePlayCount(bool isSuccess, int32_t delta) {
    RefuseNegative(delta);
    if (delta == 0) {
        return data.TotalGames;
    }
    currentGames = engine::SaturatingAdd(currentGames, delta);
    data.TotalGames = engine::SaturatingAdd(data.TotalGames, delta);
    if (isSuccess) {
        data.TotalClearedGames = engine::SaturatingAdd(data.TotalClearedGames, delta);
    }
    Save();
    AchievementManager::Instance().CheckGameAchievements();
    return data.TotalGames;
}

void UserDataManager::IncrementContinueCount(int32_t delta) {
    RefuseNegative(delta);
    if (delta == 0) {
        return;
    }
    data.TotalContinues += delta;
    Save();
    AchievementManager::Instance().CheckGameAchievements();
}

int32_t UserDataManager::IncrementInterstitialCount() {
    data.TotalInterstitials += 1;
    Save();
    return data.TotalInterstitials;
}

int32_t UserDataManager::IncrementRewardCount() {
    data.TotalRewards += 1;
    Save();
    return data.TotalRewards;
}

int32_t UserDataManager::IncrementTotalSessions() {
    const int32_t before = data.TotalSessions;
    data.TotalSessions += 1;
    Save();
    return before;
}

bool UserDataManager::RegisterScore(int32_t score, int32_t continueCount) {
    currentGames += 1;
    data.TotalGames += 1;
    const bool newBest = data.BestScore < score;
    if (newBest) {
        data.BestScore = score;
    }
    data.TotalScore += score;
    if (continueCount >= 1) {
        data.TotalContinues += continueCount;
    }
    Save();
    auto& analytics = AnalyticsManager::Instance();
    analytics.SendEvent(DefaultEventKeys::PostScoreKey(), score, GetGroupName(scoreGroups, score), continueCount);
    if (newBest) {
        analytics.SendEvent(DefaultEventKeys::PostBestScoreKey(), score);
    }
    AchievementManager::Instance().CheckGameAchievements();
    return newBest;
}

bool UserDataManager::RegisterParameter(const std::string& key, int32_t param, BestIs bestIs) {
    bool newBest = false;
    if (ExtensionValue* known = data.Find(key)) {
        known->Total += param;
        const bool beats = bestIs == BestIs::Highest ? param > known->Best : param < known->Best;
        if (beats) {
            known->Best = param;
            newBest = true;
        }
    } else {
        data.AddValue(key, ExtensionValue{param, param});
        newBest = true;
    }
    Save();
    auto& analytics = AnalyticsManager::Instance();
    analytics.SendEvent(DefaultEventKeys::CreateExtKey(key), param);
    if (newBest) {
        analytics.SendEvent(DefaultEventKeys::CreateExtBestKey(key), param);
    }
    AchievementManager::Instance().CheckGameAchievements();
    return newBest;
}

engine::TimeSpan UserDataManager::GetTimeSpanFromInstall() const { return engine::Clock::Now() - data.FirstLoginDate(); }

int32_t UserDataManager::GetTotalValue(const std::string& key) {
    const ExtensionValue* value = data.Find(key);
    return value ? value->Total : 0;
}

int32_t UserDataManager::GetBestValue(const std::string& key) {
    const ExtensionValue* value = data.Find(key);
    return value ? value->Best : 0;
}

std::vector<int32_t> UserDataManager::BestExtensionValue() const {
    std::vector<int32_t> best;
    for (const auto& v : data.ExtensionValues) best.push_back(v.Best);
    return best;
}

std::vector<int32_t> UserDataManager::TotalExtensionValue() const {
    std::vector<int32_t> total;
    for (const auto& v : data.ExtensionValues) total.push_back(v.Total);
    return total;
}

void UserDataManager::ResetData() {
    PlayerPrefs::DeleteEncryptedKey(UserDataKey);
    data = UserData{};
}

UserDataManager::VirtualCoin& UserDataManager::GetVirtualCoin(const std::string& key) {
    for (auto& coin : data.VirtualCoins) {
        if (coin.key == key) return coin;
    }
    data.VirtualCoins.push_back(VirtualCoin{key, 0, 0, {}});
    return data.VirtualCoins.back();
}

void UserDataManager::EarnVirtualCoin(VirtualCoin& coin, int32_t value) {
    if (value >= 1) {
        coin.accumulation += value;
        coin.current += value;
        InGameItemLogger::Instance().GetVirtualCoin(coin.key, value);
        coin.OnChanged.Invoke();
    }
    Save();
}

bool UserDataManager::SpendVirtualCoin(VirtualCoin& coin, int32_t value) {
    if (value < 1 || coin.current < value) {
        return false;
    }
    coin.current -= value;
    InGameItemLogger::Instance().ConsumeVirtualCoin(coin.key, value);
    coin.OnChanged.Invoke();
    Save();
    return true;
}

std::string UserDataManager::GetGroupName(const std::vector<int32_t>& groups, int32_t value) {
    int32_t prev = 0;
    for (int32_t bound : groups) {
        if (bound >= value) {
            return engine::Format("{0}~{1}", prev, bound);
        }
        prev = bound;
    }
    return engine::Format("{0}~", groups.empty() ? 0 : groups.back());
}

bool UserDataManager::Save() { return PlayerPrefs::SaveEncryptedObject(UserDataKey, data); }

}  // namespace Corvane::User
