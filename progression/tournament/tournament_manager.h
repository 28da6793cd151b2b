#pragma once

#include <memory>
#include <vector>

#include "engine/rx/disposable.h"
#include "engine/rx/subject.h"
#include "engine/time/date_time.h"
#include "framework/core/singleton_behaviour.h"
#include "progression/skins/skin_data.h"

namespace Corvane::Storages {
class KeyValueStore;
}

// The daily tournament: five matches in a row within 30 minutes of the first round's start, once per calendar day
// (again at once after a rewarded restart), with a prize for winning them all. Kept in the store "tournament";
// reacts to the state machine. Main thread only.
class TournamentManager : public SingletonBehaviour<TournamentManager> {
  public:
    struct Keys {
        static constexpr const char* StoreName = "tournament";
        static constexpr const char* StartTime = "starttime";
        static constexpr const char* CurrentRound = "currentround";
        static constexpr const char* IsFinished = "isfinished";
        static constexpr const char* IsBattling = "isbattling";
        static constexpr const char* SpecialRewardIdx = "specialrewardidx";
        static constexpr const char* IsStillGetReward = "isstillgetreward";
    };
    // The enciphered preference that records the first-run set-up.
    static constexpr const char* ResetKey = "tournament_reset";
    static constexpr int RoundCount = 5;
    static constexpr int WindowMinutes = 30;
    // What a won tournament pays once every prize skin has been given.
    static constexpr int RewardExp = 2000;

    // Authored: the prize skins, in the order they are given.
    std::vector<std::shared_ptr<SkinData>> SpecialRewards;

    engine::DateTime StartTime;
    bool isBattling = false;
    bool isFinished = false;
    int currentRound = 1;
    // The match being started or played is a tournament match (not stored).
    bool isTournamentBattle = false;
    int specialRewardClearedIndex = 0;
    // The prize of the current tournament was claimed.
    bool isStillGetReward = false;
    // The 1-based index of the prize skin just claimed.
    engine::rx::Subject<int> OnGetSpecialReward;

    engine::DateTime FinishTime() const { return StartTime.AddMinutes(WindowMinutes); }
    bool isVictoryTournament() const { return currentRound > RoundCount; }
    // Whether a prize skin is left to give.
    bool HasSpecialRewardLeft() const {
        return specialRewardClearedIndex < static_cast<int>(SpecialRewards.size());
    }

    // Writes the six stored values in one save.
    void SaveSetting();
    // The window and daily checks; true when the window has passed or the daily reset happened.
    bool CheckState();
    // A tournament match starts (the tournament screen's start, right after the shift to Matching).
    void StartBattle();
    void Victory();
    void Lose();
    // The claim of a won tournament: the next prize skin, or experience and the roulette once none is left.
    void GetReward();
    // Back to round 1, not finished, prize not claimed, saved.
    void Refresh();
    // Debug aid: forgets every stored value.
    void Reset();

    void Start() override;
    void OnDestroy() override;

  protected:
    void AwakeValidly() override;

  private:
    void Load();
    Corvane::Storages::KeyValueStore& Store() const;

    engine::rx::CompositeDisposable subscriptions;
};
