#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/rx/disposable.h"
#include "framework/core/singleton_behaviour.h"
#include "progression/missions/mission.h"
#include "progression/missions/mission_object.h"

// The three daily missions: which mission each slot holds for its day, their progress from the match and the score
// keeper, completion and its one experience reward, and replacement on a later day or by a skip. Kept in the
// enciphered preferences, one set of keys per slot.
class MissionManager : public SingletonBehaviour<MissionManager> {
  public:
    using MissionObjects = std::vector<std::shared_ptr<const MissionObject>>;
    static constexpr int SlotCount = 3;

    static constexpr const char* MissionObjectKey = "MissionObjectKey";
    static constexpr const char* MissionValueKey = "MssionValueKey";
    static constexpr const char* MissionTimerKey = "MssionTimerKey";
    static constexpr const char* MissionDayCountrKey = "MssionDayCountKey";
    static constexpr const char* MissionResetKey = "MissionResetKey";
    // Which list served a slot (a MissionSource), so a restart restores the same mission whatever the day count
    // has become since.
    static constexpr const char* MissionSourceKey = "MissionSourceKey";
    // Whether a slot's reward has been paid, so a restart neither pays it twice nor forgets an unpaid one.
    static constexpr const char* MissionCompleteKey = "MissionCompleteKey";
    // The latest local date the missions have seen: a day counts only when the date first moves past it, so setting
    // the clock back counts no day.
    static constexpr const char* MissionLastDayKey = "MissionLastDayKey";
    static constexpr int defaultValue = -1;
    // Rank (0-based) from which the second day's last slot gets the list's fourth mission.
    static constexpr int Day2FourthEntryRank = 11;

    enum class MissionSource { Pool = 0, Day1 = 1, Day2 = 2, Day3 = 3, Day2Fourth = 4 };

    // Authored: the random pool (at least four) and the lists of the first mission days (day 2 has a fourth).
    MissionObjects _missionObjectList;
    MissionObjects _missionObjectDay1;
    MissionObjects _missionObjectDay2;
    MissionObjects _missionObjectDay3;
    // The slots, 0 to 2.
    std::array<engine::Ref<Mission>, SlotCount> _missionList;

    bool isInit = false;
    // The mission day number of this launch.
    int missionCount = 1;
    // A skip is in progress.
    bool isReset = false;

    const std::array<engine::Ref<Mission>, SlotCount>& MissionList() const { return _missionList; }

    // One progress event for every slot whose mission has this kind.
    void CheckSetValue(MissionObject::MissionType type, int value);
    // Pays every newly completed mission; returns how many completed now.
    int CheckComplete();
    // Gives every completed slot from an earlier day a new mission, then saves all progress.
    void CheckResetMission();
    // The skip reward: pays the slot's mission unless complete, then gives the slot a random mission.
    void RewardResetMission(int index);
    // Debug aid: dates every slot a day back and counts one more day, so the next start-up gives new missions.
    void DebugResetMissionTimer();

    // Today's date text, as the slots store it.
    static std::string TodayText();
    // Whether today is a later day than the stored date text (an unreadable or absent date counts as earlier).
    static bool IsLaterDay(const std::string& storedDate);
    static std::string SlotKey(const char* key, int index) { return key + std::to_string(index); }

    void Start() override;
    void OnDestroy() override;

  private:
    void Init();
    void SubscribeTriggers();
    void RestoreOrAssign(int index);
    // Gives the slot its mission for today (a random one while a skip is in progress).
    void ResetMission(int index);
    void SaveAllProgress();
    Mission* Slot(int index) const { return _missionList[static_cast<size_t>(index)].Get(); }
    const MissionObjects& ListOf(MissionSource source) const;
    std::shared_ptr<const MissionObject> Resolve(MissionSource source, int storedIndex) const;
    // The pool index to give a slot: drawn until it is none of the stored ones; none when the pool has no such.
    std::optional<int> DrawPoolIndex() const;
    void PayReward(Mission& mission);
    // Pays a slot whose stored progress reached its target while its reward was never paid (the program quit
    // before the result screen); returns whether it paid.
    bool PayUnpaidCompletion(int index, const MissionObject& object, int value);
    // The list that served a slot stored without its source: the one the day count named when it was dated.
    MissionSource SourceFromDayCount(int index) const;
    // Counts one mission day when today is later than every day seen before.
    void CountDayIfNew();

    engine::rx::CompositeDisposable subscriptions;
    int lastKillPerOneGame = 0;
    // Slots that the last completion check completed: the re-roll right after it leaves them for their timeline.
    std::array<bool, SlotCount> justCompleted{};
};
