#include "framework/user/achievement_manager.h"

#include <algorithm>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/achievement_assets.h"
#include "framework/user/user_data_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/default_event_keys.h"

namespace Corvane::User {
namespace {

using Analytics::AnalyticsManager;
using Analytics::DefaultEventKeys;
using IOUtility::PlayerPrefs;
using Type = Achievement::AchievementType;

void Append(AchievementManager::AchievementList& to, AchievementManager::AchievementList&& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Whether the stored JSON holds the key list as texts (or no list at all, which is an empty one).
bool IsKeyList(const engine::Json& json) {
    if (!json.is_object()) {
        return false;
    }
    auto keys = json.find("UnlockedAchievementKeys");
    if (keys == json.end()) {
        return true;
    }
    return keys->is_array() && std::all_of(keys->begin(), keys->end(), [](const auto& k) { return k.is_string(); });
}

}  // namespace

void from_json(const engine::Json& j, AchievementManager& manager) {
    if (!j.is_object()) {
        return;
    }
    auto list = j.find("achievements");
    if (list == j.end() || !list->is_array()) {
        return;
    }
    manager.achievements.clear();
    for (const auto& entry : *list) {
        if (!entry.is_string()) {
            engine::Log::Warning("AchievementManager: an achievement entry is not a resource path; it is left out");
            continue;
        }
        if (auto asset = AchievementAssets::Load(entry.get<std::string>())) {
            manager.achievements.push_back(std::move(asset));
        }
    }
}

void AchievementManager::Init() {
    if (IsInitialized()) {
        return;
    }
    SetInitialized(true);
    LoadData();
    CheckLoginAchievements();
    CheckGameAchievements();
}

void AchievementManager::LoadData() {
    for (auto& achievement : achievements) {
        achievement->Lock();
    }
    data = AchievementData{};
    if (PlayerPrefs::HasEncryptedKey(AchievementDataKey)) {
        const std::string text = PlayerPrefs::LoadEncryptedString(AchievementDataKey, "");
        auto json = engine::ParseJson(text);
        if (json && IsKeyList(*json)) {
            from_json(*json, data);
        } else {
            // The next save would overwrite it: keep the stored value as it is under another key first.
            const auto& cipher = PlayerPrefs::Cipher();
            const std::string stored = engine::PreferenceStore::GetString(cipher.EncryptString(AchievementDataKey), "");
            engine::PreferenceStore::SetString(cipher.EncryptString(UnreadableDataKey), stored);
            PlayerPrefs::Save();
            engine::Log::Error(engine::Format(
                "The unlocked achievements ({0}) cannot be read; they are kept as {1} and none counts as unlocked",
                AchievementDataKey, UnreadableDataKey));
        }
    }
    for (const auto& key : data.UnlockedAchievementKeys) {
        for (auto& achievement : achievements) {
            if (achievement->GetKey(false) == key) {
                achievement->Unlock();
            }
        }
    }
}

AchievementManager::AchievementList AchievementManager::FindCompletedAchievements(Type type, int32_t value,
                                                                                  const std::string& key) {
    AchievementList found;
    for (const auto& asset : achievements) {
        auto achievement = std::dynamic_pointer_cast<Achievement>(asset);
        if (achievement && !achievement->IsUnlocked() && achievement->Type() == type &&
            achievement->IsCompleted(value, key)) {
            found.push_back(std::move(achievement));
        }
    }
    return found;
}

void AchievementManager::CheckLoginAchievements() {
    auto& records = UserDataManager::Instance();
    AchievementList completed = FindCompletedAchievements(Type::TotalLoginDays, records.GetTotalLoginDays(), "");
    Append(completed, FindCompletedAchievements(Type::ContinuousLoginDays, records.GetContinuousLoginDays(), ""));
    UnlockAchievement(completed);
}

void AchievementManager::CheckGameAchievements() {
    auto& records = UserDataManager::Instance();
    AchievementList completed = FindCompletedAchievements(Type::TotalGames, records.GetTotalGames(), "");
    Append(completed, FindCompletedAchievements(Type::BestScore, records.GetBestScore(), ""));
    Append(completed, FindCompletedAchievements(Type::TotalScore, records.GetTotalScore(), ""));
    Append(completed, FindCompletedAchievements(Type::TotalContinueTimes, records.GetTotalContinues(), ""));
    // In the records' own order, so the unlocks of one check come out the same on every run.
    const auto& names = records.ExtensionValueKeys();
    for (const auto& name : names) {
        Append(completed, FindCompletedAchievements(Type::TotalExtensionParam, records.GetTotalValue(name), name));
        Append(completed, FindCompletedAchievements(Type::BestExtensionParam, records.GetBestValue(name), name));
    }
    UnlockAchievement(completed);
}

void AchievementManager::CheckAllAchievements() {
    CheckLoginAchievements();
    CheckGameAchievements();
}

void AchievementManager::UnlockAchievement(const AchievementList& list) {
    for (const auto& achievement : list) {
        data.UnlockedAchievementKeys.push_back(achievement->GetKey(false));
    }
    for (const auto& achievement : list) {
        achievement->Unlock();
        AnalyticsManager::Instance().SendEvent(DefaultEventKeys::UnlockAchievementKey(), achievement->GetKey(true));
    }
    if (OnAchievementUnlocked.ListenerCount() > 0) {
        OnAchievementUnlocked.Invoke(list);
    }
    SaveData();
}

bool AchievementManager::SaveData() {
    return PlayerPrefs::SaveEncryptedObject(AchievementDataKey, data);
}

void AchievementManager::ResetData() {
    PlayerPrefs::DeleteEncryptedKey(AchievementDataKey);
    data = AchievementData{};
    for (auto& achievement : achievements) {
        achievement->Lock();
    }
}

bool AchievementManager::IsUnlocked(AchievementBase* achievement) const {
    if (!achievement) {
        return true;
    }
    const std::string key = achievement->GetKey(false);
    const auto& keys = data.UnlockedAchievementKeys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool AchievementManager::TryPurchaseAchievement(const std::string& itemName) {
    for (const auto& asset : achievements) {
        if (auto* item = dynamic_cast<PayCoinAchievement*>(asset.get()); item && item->ItemName() == itemName) {
            return TryPurchaseAchievement(item);
        }
    }
    return TryPurchaseAchievement(nullptr);
}

bool AchievementManager::TryPurchaseAchievement(PayCoinAchievement* item) {
    if (!item) {
        return false;
    }
    auto& records = UserDataManager::Instance();
    if (!records.SpendVirtualCoin(records.GetVirtualCoin(item->ParamName()), item->Value())) {
        return false;
    }
    item->Unlock();
    data.UnlockedAchievementKeys.push_back(item->GetKey(false));
    AnalyticsManager::Instance().SendEvent(DefaultEventKeys::UnlockAchievementKey(), item->GetKey(false));
    SaveData();
    return true;
}

}  // namespace Corvane::User
