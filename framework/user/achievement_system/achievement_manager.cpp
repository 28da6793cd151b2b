/*
 * Builds achievements on top of their stored entries and keeps the two in step. MakeNewAchievement
 * looks for an entry through ReadEntry, restores the flag from it, supplies the texts and
 * condition and hands the object to Register, which hooks Write in as a listener. From then on
 * achieving stores the entry by itself, whether it came from TryAchieving or CheckAllAchievement.
 * The store is held by plain pointer, so it must outlive the managers and their achievements.
 */
#include "framework/user/achievement_system/achievement_manager.h"

#include "engine/log/format.h"
#include "engine/log/log.h"

namespace Corvane::User::AchievementSystem {

AchievementManager AchievementManager::Get(const std::string& key) {
    return AchievementManager(Storages::KeyValueStore::Get(StoreName(key)));
}

AchievementManager::AchievementManager(Storages::KeyValueStore& store) : store(&store) {}

std::shared_ptr<Achievement> AchievementManager::MakeNewAchievement(std::string key, std::string description,
                                                                    Achievement::Condition achievingCondition,
                                                                    std::string groupName) {
    std::shared_ptr<Achievement> achievement;
    if (auto stored = GetAchievement<Achievement>(key, groupName)) {
        achievement = std::make_shared<Achievement>(std::move(*stored));
        // The entry holds no texts or condition, so the restored object cannot unlock until this
        // call supplies them.
        achievement->SetConstData(std::move(key), std::move(groupName), std::move(description),
                                  std::move(achievingCondition));
    } else {
        achievement = std::make_shared<Achievement>(std::move(key), std::move(groupName), std::move(description),
                                                    std::move(achievingCondition));
    }
    return Register(std::move(achievement));
}

std::shared_ptr<Achievement> AchievementManager::Register(std::shared_ptr<Achievement> achievement) {
    achievements.push_back(achievement);
    // A local copy, because a lambda that used the member would capture this.
    Storages::KeyValueStore* target = store;
    achievement->onAchieved.insert(achievement->onAchieved.begin(),
                                   [target](Achievement& achieved) { Write(*target, achieved); });
    return achievement;
}

std::optional<engine::Json> AchievementManager::ReadEntry(const std::string& entryKey) const {
    if (!store->HasKey(entryKey)) {
        return std::nullopt;
    }
    const std::string text = store->Get<std::string>(entryKey);
    auto json = engine::ParseJson(text);
    // An object without the flag passes. Testing contains first also keeps the [] from adding a
    // null member to it.
    const bool readable =
        json && json->is_object() && (!json->contains("isAchieved") || (*json)["isAchieved"].is_boolean());
    if (!readable) {
        // The entry stays as it is until the achievement is achieved again and writes a sound one.
        engine::Log::Error(engine::Format("The stored achievement {0} of {1} cannot be read; it counts as not achieved",
                                          entryKey, store->Name()));
        return std::nullopt;
    }
    return json;
}

void AchievementManager::Write(Storages::KeyValueStore& store, const Achievement& achievement) {
    store.Set(EntryKey(achievement.GroupName(), achievement.Key()),
              achievement.StoredForm().dump(-1, ' ', false, engine::Json::error_handler_t::replace));
}

void AchievementManager::SaveAchievement(const Achievement& achievement) {
    Write(*store, achievement);
}

void AchievementManager::CheckAllAchievement() {
    store->SetMultiKeysScope([this] {
        // Conditions are evaluated as the walk goes, so one that reads an earlier achievement's
        // flag sees it already set. A listener must not make achievements on this manager, since
        // growing the list would invalidate the loop.
        for (const auto& achievement : achievements) {
            if (achievement->CanUnlockFirst()) {
                achievement->Achieve();
            }
        }
    });
}

bool AchievementManager::IsAchievedAllExceptFor(const Achievement& achievement) const {
    for (const auto& listed : achievements) {
        // Compared by address: an achievement of the same key made by another manager is not the
        // one excepted.
        if (listed.get() != &achievement && !listed->IsAchieved()) {
            return false;
        }
    }
    return true;
}

void AchievementManager::Reset() {
    store->RemoveAll();
}

void AchievementManager::ResetAllAchievement(const std::string& key) {
    // The temporary manager has an empty list and serves just to reach the store of that key.
    Get(key).Reset();
}

}  // namespace Corvane::User::AchievementSystem
