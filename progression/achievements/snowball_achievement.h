#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/disposable.h"
#include "framework/core/singleton_behaviour.h"
#include "framework/user/achievement_system/achievement.h"

// The game's achievements: one fixed table of code-defined rows, built once per launch, each unlocking the skin of
// its name in "Character_dailyMission". Rows are tried when their statistic changes, when the start-up state ends,
// two frames after a win, on the title logo and on a tournament prize. Main thread only.
class SnowballAchievement : public SingletonBehaviour<SnowballAchievement> {
  public:
    using Row = Corvane::User::AchievementSystem::Achievement;

    static constexpr const char* GroupName = "Default";
    static constexpr const char* LinkedPart = "Character_dailyMission";
    // Rows that exist only while the level layout is off at the build.
    static constexpr int FullTableSize = 39;
    static constexpr int LevelLayoutTableSize = 34;

    // The rows in build order.
    std::vector<std::shared_ptr<Row>> achievements;

    // The start-up hook run after the scene's components woke and before they start.
    static void Init();
    // Builds the table; a second call does nothing.
    void SetAchievement();

    // The reward paths' own flag per skin key, an enciphered preference.
    static void Unlock(const std::string& key);
    static bool IsUnlocked(const std::string& key);

    // The title screen's logo was tapped (its OnClickTitleLogo event).
    void OnClickTitleLogo();
    // The tournament handed out its prize skin of that 1-based index (its OnGetSpecialReward event).
    void OnGetSpecialReward(int index);

    std::shared_ptr<Row> Find(const std::string& key) const;

    void OnDestroy() override;

  private:
    bool built = false;
    std::vector<std::shared_ptr<Row>> titleLogoRows;
    std::vector<std::shared_ptr<Row>> specialRewardRows;
    engine::rx::CompositeDisposable subscriptions;
};
