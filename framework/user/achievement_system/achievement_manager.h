#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "framework/storage/key_value_store.h"
#include "framework/user/achievement_system/achievement.h"

namespace Corvane::User::AchievementSystem {

// Makes code-defined achievements and remembers across launches which were achieved. Each manager key has its own
// key-value store, "__CorvCommonAchievement." + key, with one entry "{group}_{key}" per achievement achieved at
// least once. Managers of one key share the store, not their lists. Main thread only.
class AchievementManager {
  public:
    // The manager key the game uses.
    static constexpr const char* defaultKvsKey = "__Default";
    static constexpr std::string_view StorePrefix = "__CorvCommonAchievement.";

    // A new manager over the shared store of that key.
    static AchievementManager Get(const std::string& key);
    // An empty list over the given store.
    explicit AchievementManager(Storages::KeyValueStore& store);
    virtual ~AchievementManager() = default;
    AchievementManager(AchievementManager&&) = default;
    AchievementManager& operator=(AchievementManager&&) = default;

    // Lists a new achievement, achieved when its stored entry says so, with this call's texts and condition.
    virtual std::shared_ptr<Achievement> MakeNewAchievement(std::string key, std::string description,
                                                            Achievement::Condition achievingCondition,
                                                            std::string groupName);

    // The stored entry read as T; none when there is no entry or it cannot be read (reported as an error).
    template <typename T>
    std::optional<T> GetAchievement(const std::string& key, const std::string& groupName) const;

    // Writes the achievement's entry; the store saves at once unless it is inside CheckAllAchievement.
    void SaveAchievement(const Achievement& achievement);
    // Achieves every listed achievement whose condition now holds, in list order, and writes the store once after
    // all their listeners ran.
    void CheckAllAchievement();
    // Whether every other listed achievement is achieved; true for an empty list.
    bool IsAchievedAllExceptFor(const Achievement& achievement) const;

    // Remove the stored entries; achievements in memory keep their flags.
    void Reset();
    static void ResetAllAchievement(const std::string& key);

    const std::vector<std::shared_ptr<Achievement>>& Achievements() const { return achievements; }
    Storages::KeyValueStore& Store() const { return *store; }

    static std::string StoreName(const std::string& key) { return std::string(StorePrefix) + key; }
    static std::string EntryKey(const std::string& groupName, const std::string& key) { return groupName + "_" + key; }

  protected:
    // Appends the achievement and puts the save of its entry first among its listeners, so the entry is stored
    // before any owner's listener runs. The listener holds the store, not this manager, which may be dropped.
    std::shared_ptr<Achievement> Register(std::shared_ptr<Achievement> achievement);

    std::vector<std::shared_ptr<Achievement>> achievements;

  private:
    static void Write(Storages::KeyValueStore& store, const Achievement& achievement);
    // The entry's JSON object; none, with the error logged, when it is not an object or its flag is not a truth.
    std::optional<engine::Json> ReadEntry(const std::string& entryKey) const;

    Storages::KeyValueStore* store;
};

template <typename T>
std::optional<T> AchievementManager::GetAchievement(const std::string& key, const std::string& groupName) const {
    auto json = ReadEntry(EntryKey(groupName, key));
    if (!json) {
        return std::nullopt;
    }
    T value{};
    from_json(*json, value);
    return value;
}

}  // namespace Corvane::User::AchievementSystem
