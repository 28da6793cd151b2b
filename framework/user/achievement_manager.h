#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/json/json.h"
#include "framework/core/settings_object.h"
#include "framework/user/achievement.h"
#include "framework/user/achievement_base.h"
#include "framework/user/pay_coin_achievement.h"

namespace Corvane::User {

// Unlocks the authored achievements whose condition the player records meet, after every login and every counted
// play, and keeps the keys of the unlocked ones in the enciphered preference "AchievementDataKey". The assets are
// listed in Settings/AchievementManager by resource path. Main thread only.
class AchievementManager : public SettingsObject<AchievementManager> {
  public:
    static constexpr std::string_view TypeName = "AchievementManager";
    static constexpr const char* AchievementDataKey = "AchievementDataKey";
    // Where a stored key list that cannot be read is kept, so a later build can still recover it.
    static constexpr const char* UnreadableDataKey = "AchievementDataKey.unreadable";

    using AchievementList = std::vector<std::shared_ptr<Achievement>>;
    using AchievementEventHandler = engine::Event<const AchievementList&>;

    struct AchievementData {
        std::vector<std::string> UnlockedAchievementKeys;
        TUNDRIX_JSON_FIELDS(AchievementData, UnlockedAchievementKeys)
    };

    // Authored: the assets this service manages; their keys are unique. An entry naming no asset is left out.
    std::vector<std::shared_ptr<AchievementBase>> achievements;
    // Raised with every check's newly unlocked list, also an empty one, when it has listeners.
    AchievementEventHandler OnAchievementUnlocked;

    // Loads the stored keys, then unlocks what the records already satisfy; once per process.
    void Init() override;

    void CheckLoginAchievements();
    void CheckGameAchievements();
    void CheckAllAchievements();

    // The listed threshold assets, not yet unlocked, of that measure that the value meets, in list order.
    AchievementList FindCompletedAchievements(Achievement::AchievementType type, int32_t value, const std::string& key);
    // Stores the keys, unlocks each with its event, tells the listeners and saves; saves also an empty list.
    void UnlockAchievement(const AchievementList& list);
    // False when the preference store could not be written (its error is logged).
    bool SaveData();
    void LoadData();
    // Deletes the stored keys and locks every listed asset.
    void ResetData();

    // True for a missing asset; else whether its key is stored.
    bool IsUnlocked(AchievementBase* achievement) const;

    // Buys the first listed coin item of that name, or the given item, with the player records' coin.
    bool TryPurchaseAchievement(const std::string& itemName);
    bool TryPurchaseAchievement(PayCoinAchievement* item);

    const AchievementData& Data() const { return data; }

    // The authored form: {"achievements": ["Achievements/PlayTenGames", ...]}, each a resource path.
    friend void from_json(const engine::Json& j, AchievementManager& manager);

  private:
    AchievementData data;
};

}  // namespace Corvane::User
