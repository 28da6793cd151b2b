/*
 * Keeps the tournament's progress in a few stored fields and lets the state machine move them on.
 * Waking loads and settles what the last run left, and Start then subscribes: Title runs the time
 * checks, TournamentUI and Matching drop the tournament flag, Success and LosePlayer close the
 * round. StartBattle has to follow the shift to Matching, since that shift clears the flag without
 * which Victory and Lose do nothing.
 */
#include "progression/tournament/tournament_manager.h"

#include <cstdint>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/player_prefs.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "services/analytics/snowball_event_manager.h"

namespace {

using Corvane::IOUtility::PlayerPrefs;
using Corvane::Storages::KeyValueStore;

}  // namespace

KeyValueStore& TournamentManager::Store() const {
    return KeyValueStore::Get(Keys::StoreName);
}

void TournamentManager::AwakeValidly() {
    Load();
    if (isBattling) {
        // The game was closed during a tournament match: that match counts as lost, and nothing is reported.
        isBattling = false;
        isFinished = true;
        SaveSetting();
    }
    // This mark lies in the preferences, outside the tournament store, so emptying the store with
    // Reset does not bring the first-run set-up back.
    if (!PlayerPrefs::LoadEncryptedBool(ResetKey, false)) {
        // First run: the start lies a day ahead, so the window cannot close the first day's tournament.
        StartTime = engine::Clock::Now().AddDays(1);
        isFinished = false;
        currentRound = 1;
        SaveSetting();
    }
    PlayerPrefs::SaveEncryptedBool(ResetKey, true);
}

void TournamentManager::Load() {
    KeyValueStore& store = Store();
    const int64_t binary = store.Get<int64_t>(Keys::StartTime);
    engine::DateTime start;
    // The offset in force now is used, so an instant saved in another time zone becomes the local
    // time of this device.
    if (engine::DateTime::TryFromBinary(binary, engine::Clock::UtcOffset(), start)) {
        StartTime = start;
    } else {
        engine::Log::Warning(engine::Format("The stored tournament start {0} is no date; the start of time is used",
                                            static_cast<long long>(binary)));
        // This lies before any real day, so the next CheckState opens a new tournament unless a
        // won prize is still waiting.
        StartTime = engine::DateTime::MinValue;
    }
    currentRound = store.Get<int>(Keys::CurrentRound);
    isFinished = store.Get<bool>(Keys::IsFinished);
    isBattling = store.Get<bool>(Keys::IsBattling);
    isStillGetReward = store.Get<bool>(Keys::IsStillGetReward);
    specialRewardClearedIndex = store.Get<int>(Keys::SpecialRewardIdx);
}

void TournamentManager::Start() {
    StateManager::Title.OnStart().Subscribe([this] { CheckState(); }).AddTo(subscriptions);
    StateManager::TournamentUI.OnStart().Subscribe([this] { isTournamentBattle = false; }).AddTo(subscriptions);
    StateManager::Matching.OnStart().Subscribe([this] { isTournamentBattle = false; }).AddTo(subscriptions);
    StateManager::Success.OnStart().Subscribe([this] { Victory(); }).AddTo(subscriptions);
    StateManager::LosePlayer.OnStart().Subscribe([this] { Lose(); }).AddTo(subscriptions);
}

void TournamentManager::OnDestroy() {
    // The states are static and the handlers capture this object, so they must be cut off before
    // it goes.
    subscriptions.Dispose();
}

void TournamentManager::SaveSetting() {
    KeyValueStore& store = Store();
    // Autosave is held off while the values are set, so that the single Save below writes them as
    // one matching set.
    store.SetAutoSave(false);
    store.Set(Keys::StartTime, StartTime.ToLocalBinary(engine::Clock::UtcOffset()));
    store.Set(Keys::CurrentRound, currentRound);
    store.Set(Keys::IsFinished, isFinished);
    store.Set(Keys::IsBattling, isBattling);
    store.Set(Keys::SpecialRewardIdx, specialRewardClearedIndex);
    store.Set(Keys::IsStillGetReward, isStillGetReward);
    store.Save();
    store.SetAutoSave(true);
}

bool TournamentManager::CheckState() {
    const engine::DateTime now = engine::Clock::Now();
    bool changed = false;
    // An open round 1 that nobody has started has no window yet: a restart paid with an ad, or a new day's
    // tournament, stays open until its first round starts.
    const bool notStarted = currentRound == 1 && !isFinished && !isBattling;
    // The end itself is already too late: with a start at 10:00, 10:29 is open and 10:30 is
    // closed. This is not saved, as the stored start gives the same answer at the next check.
    if (!notStarted && FinishTime() <= now) {
        isFinished = true;
        changed = true;
    }
    // A won prize that is still to be claimed outlives the day.
    const bool prizeWaiting = isVictoryTournament() && !isStillGetReward;
    // Calendar dates count, not hours: a start at 23:50 gives way to a new tournament at 00:05.
    // StartTime stays old, so this branch is taken again at each check until round 1 starts.
    if (now.Date() > StartTime.Date() && !prizeWaiting) {
        isFinished = false;
        isStillGetReward = false;
        currentRound = 1;
        SaveSetting();
        return true;
    }
    return changed;
}

void TournamentManager::StartBattle() {
    isTournamentBattle = true;
    engine::Log::Info("tournament flag on now");
    // Later rounds keep the first round's start, so all five share one window.
    if (currentRound == 1) {
        StartTime = engine::Clock::Now();
    }
    // Stored before the match is played; this is how the next start recognises a match that was
    // never finished.
    isBattling = true;
    SaveSetting();
    SnowballEventManager::SendEventStartTournament(currentRound);
}

void TournamentManager::Victory() {
    if (!isTournamentBattle) {
        return;
    }
    isBattling = false;
    // Sent before the increment, so it names the round just won. Winning round 5 reports 5, then
    // moves to 6, which is what isVictoryTournament looks for.
    SnowballEventManager::SendEventEndTournament(currentRound, true);
    ++currentRound;
    if (currentRound > RoundCount) {
        isFinished = true;
    }
    SaveSetting();
}

void TournamentManager::Lose() {
    if (!isTournamentBattle) {
        return;
    }
    SnowballEventManager::SendEventEndTournament(currentRound, false);
    isBattling = false;
    // The round number is kept, so a loss in round 3 leaves 3 standing until a reset.
    isFinished = true;
    SaveSetting();
}

void TournamentManager::GetReward() {
    isStillGetReward = true;
    if (HasSpecialRewardLeft()) {
        // Raised before subscribers are told, which makes the number 1-based: the first claim goes
        // from 0 to 1 and announces 1.
        ++specialRewardClearedIndex;
        SaveSetting();
        OnGetSpecialReward.OnNext(specialRewardClearedIndex);
        return;
    }
    SaveSetting();
    ScoreManager::Instance().AddRewardExp(RewardExp);
    StateManager::Instance().ShiftTo(StateManager::RouletteUI);
}

// StartTime is left as it is; an unstarted round 1 is exempt from the window, so the old start
// cannot close it.
void TournamentManager::Refresh() {
    isFinished = false;
    isStillGetReward = false;
    currentRound = 1;
    SaveSetting();
}

void TournamentManager::Reset() {
    // The fields in memory keep their values, and a later SaveSetting would store them again.
    Store().RemoveAll();
}
