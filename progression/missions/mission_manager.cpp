/*
 * Assigns the daily missions, feeds them game events, pays them and stores their state in
 * encrypted preferences. Start restores each slot or gives it a new mission, and from then on
 * CheckSetValue passes events to the slots of the matching kind. Progress grows in memory and is
 * stored at the end of a match and after the result. The result calls CheckComplete, which pays,
 * and then CheckResetMission, which may replace older completed missions. ResetMission does the
 * replacing both for a new day and for a skip, which it tells apart by isReset.
 */
#include "progression/missions/mission_manager.h"

#include <climits>
#include <cmath>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/text/number_text.h"
#include "engine/time/date_time.h"
#include "framework/storage/player_prefs.h"
#include "match/flow/state_manager.h"
#include "progression/missions/mission_complete_ui.h"
#include "screens/title/title_ui.h"
#include "match/progress/score_manager.h"

namespace {

using Corvane::IOUtility::PlayerPrefs;
using Type = MissionObject::MissionType;

// Progress made while the title screen is shown (its object active) does not count.
bool TitleScreenShown() {
    return TitleUI::IsInstantiated() && TitleUI::Instance().gameObject().activeSelf();
}

// The mission panel lays out its rows for the slots once they are known.
void InitMissionPanel() {
    if (MissionCompleteUI::IsInstantiated()) MissionCompleteUI::Instance().Init();
}

// Whole units, rounded toward zero; a damaged (infinite or out-of-range) total reads as its nearest int.
int TruncateToInt(float v) {
    // NaN fails both range tests below, and converting it to int would be undefined.
    if (std::isnan(v)) {
        return 0;
    }
    // Both int limits are exact in a double, which a float cannot promise for INT_MAX. A value of
    // 12.9 becomes 12 and -3.7 becomes -3.
    const double truncated = std::trunc(static_cast<double>(v));
    if (truncated <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (truncated >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(truncated);
}

// The stored int, or fallback when it is absent; a stored text that is no number is reported and reads as fallback.
int LoadStoredInt(const std::string& key, int fallback) {
    const std::string text = PlayerPrefs::LoadEncryptedString(key, "");
    if (text.empty()) {
        return fallback;
    }
    int value = fallback;
    if (!engine::TryParseInt(text, value)) {
        engine::Log::Warning(
            engine::Format("The stored mission value {0} (\"{1}\") is not a number; {2} is used", key, text, fallback));
        return fallback;
    }
    return value;
}

int RunTotal() {
    return TruncateToInt(ScoreManager::Instance().TotalRunLength());
}

}  // namespace

std::string MissionManager::TodayText() {
    return engine::Clock::Today().ToString();
}

// Text that cannot be read as a date counts as an earlier day, so a slot without a usable date can
// get a mission. The comparison is strict: the same day, or a stored date ahead of the clock, is
// not later.
bool MissionManager::IsLaterDay(const std::string& storedDate) {
    engine::DateTime stored;
    if (!engine::DateTime::TryParse(storedDate, stored)) {
        return true;
    }
    return engine::Clock::Today() > stored.Date();
}

void MissionManager::Start() {
    Init();
    InitMissionPanel();
    // Set last, because CheckSetValue drops events until then and the slots are not ready earlier.
    isInit = true;
}

void MissionManager::OnDestroy() {
    subscriptions.Dispose();
}

void MissionManager::Init() {
    const int dayCount = LoadStoredInt(MissionDayCountrKey, 0);
    // Read before the slots are restored, since giving slot 0 a mission can raise the stored
    // count. All slots thus choose by the same number, and a missing or negative count reads as 1.
    missionCount = dayCount <= 0 ? 1 : dayCount;
    SubscribeTriggers();
    for (int i = 0; i < SlotCount; ++i) {
        RestoreOrAssign(i);
    }
}

void MissionManager::SubscribeTriggers() {
    ScoreManager& score = ScoreManager::Instance();
    score.OnUpdateMaxSnowballSizeRate()
        .Subscribe([this](float ratio) { CheckSetValue(Type::LargeSnowBall, TruncateToInt(ratio)); })
        .AddTo(subscriptions);
    // Comes two frames after the state starts, so later than the other Success handler below,
    // which counts the game and saves.
    StateManager::Success.OnStart()
        .DelayFrame(2)
        .Subscribe([this] { CheckSetValue(Type::FirstPlace, 1); })
        .AddTo(subscriptions);
    // Only a rise is a knock-out; the reset to 0 at the countdown counts nothing.
    lastKillPerOneGame = score.KillPerOneGame();
    score.OnUpdateKillPerOneGame()
        .Subscribe([this](int kills) {
            // Each knock-out is one event: a step from 1 to 3 counts two for both kinds. A lower
            // number skips the loop and becomes the new starting point.
            for (; lastKillPerOneGame < kills; ++lastKillPerOneGame) {
                CheckSetValue(Type::KillPlayer, 1);
                CheckSetValue(Type::OnePlayKillPlayer, 1);
            }
            lastKillPerOneGame = kills;
        })
        .AddTo(subscriptions);
    score.OnUpdateRunLength()
        .Subscribe([this](float total) { CheckSetValue(Type::RunLength, TruncateToInt(total)); })
        .AddTo(subscriptions);
    StateManager::Success.OnStart()
        .Subscribe([this] {
            CheckSetValue(Type::PlayGames, 1);
            CheckSetValue(Type::FirstPlaceBronze, 1);
            SaveAllProgress();
        })
        .AddTo(subscriptions);
    StateManager::LosePlayer.OnStart()
        .Subscribe([this] {
            CheckSetValue(Type::PlayGames, 1);
            // The finishing place goes through as it is, and the mission itself counts places 1 to
            // 3 only.
            CheckSetValue(Type::FirstPlaceBronze, ScoreManager::Instance().playerOrder);
            SaveAllProgress();
        })
        .AddTo(subscriptions);
    score.OnUnlockAchivement().Subscribe([this](int) { CheckSetValue(Type::SkinGet, 1); }).AddTo(subscriptions);
    StateManager::RouletteUI.OnStart().Subscribe([this] { CheckSetValue(Type::RouletSpin, 1); }).AddTo(subscriptions);
    score.OnRevive().Subscribe([this](int) { CheckSetValue(Type::PlayLifeSaver, 1); }).AddTo(subscriptions);
}

// Rebuilds a slot from storage in a fixed order: find which list its index belongs to, resolve the
// mission, pay a completion still owed, and only then decide whether the day has changed. A slot
// with no stored index, or one that resolves to nothing, gets a new mission instead.
void MissionManager::RestoreOrAssign(int index) {
    Mission* mission = Slot(index);
    if (!mission) {
        engine::Log::Error(engine::Format("Mission slot {0} has no mission component", index));
        return;
    }
    const int storedIndex = LoadStoredInt(SlotKey(MissionObjectKey, index), defaultValue);
    const std::string date = PlayerPrefs::LoadEncryptedString(SlotKey(MissionTimerKey, index), "-1");
    if (storedIndex == defaultValue) {
        ResetMission(index);
        return;
    }
    MissionSource source;
    const int storedSource = LoadStoredInt(SlotKey(MissionSourceKey, index), defaultValue);
    // An index means a different mission in each list, so the list must be known first. A skipped
    // slot came from the pool; otherwise the stored source is used if it lies in the enum's range,
    // and failing that it is worked out from the day count.
    if (PlayerPrefs::LoadEncryptedBool(SlotKey(MissionResetKey, index), false)) {
        source = MissionSource::Pool;
    } else if (storedSource >= static_cast<int>(MissionSource::Pool) &&
               storedSource <= static_cast<int>(MissionSource::Day2Fourth)) {
        source = static_cast<MissionSource>(storedSource);
    } else {
        source = SourceFromDayCount(index);
    }
    std::shared_ptr<const MissionObject> object = Resolve(source, storedIndex);
    if (!object) {
        engine::Log::Warning(engine::Format(
            "Mission slot {0}: the stored mission {1} is none of the authored missions; the slot gets a new one", index,
            storedIndex));
        ResetMission(index);
        return;
    }
    int value = LoadStoredInt(SlotKey(MissionValueKey, index), defaultValue);
    if (value < 0) {
        engine::Log::Warning(engine::Format("Mission slot {0}: no stored progress; it counts from 0", index));
        value = 0;
    }
    // Paid before the slot may be given today's mission: a completion the program quit on is never lost.
    const bool paidNow = PayUnpaidCompletion(index, *object, value);
    if (IsLaterDay(date)) {
        ResetMission(index);
        return;
    }
    // Today or, with the clock set back, a day still to come: the slot keeps its mission.
    mission->dayTimer = date;
    mission->key = storedIndex;
    mission->missionObject = std::move(object);
    mission->value = value;
    const std::string completeKey = SlotKey(MissionCompleteKey, index);
    // The stored flag decides when there is one. It is passed over after a payment just made, and
    // where no flag is stored, so that completion follows from the progress.
    if (!paidNow && PlayerPrefs::HasEncryptedKey(completeKey)) {
        mission->isComplete = PlayerPrefs::LoadEncryptedBool(completeKey, false);
    } else {
        mission->CheckComplete();
    }
    // Run-length progress counts growth of the lifetime total, so the total is noted now; without
    // this the first event would add the whole distance ever run.
    mission->beforeValue = RunTotal();
    engine::Log::Info(engine::Format("Mission slot {0}: {1} ({2}/{3})", index, mission->GetDescription(),
                                     mission->value, mission->missionObject->targetValue));
}

// Returns true only when it has paid. That needs a stored flag that is false together with
// progress at the target, as when the match was saved but its result never settled.
bool MissionManager::PayUnpaidCompletion(int index, const MissionObject& object, int value) {
    const std::string completeKey = SlotKey(MissionCompleteKey, index);
    // Data without the paid flag was paid on the result screen that completed it: paying again would pay twice.
    if (!PlayerPrefs::HasEncryptedKey(completeKey) || PlayerPrefs::LoadEncryptedBool(completeKey, false) ||
        value < object.targetValue) {
        return false;
    }
    ScoreManager::Instance().AddDailyMissionExp(object.rewardScore);
    // Stored together with the payment, so the next start finds the flag and does not pay again.
    PlayerPrefs::SetEncryptedBool(completeKey, true);
    PlayerPrefs::Save();
    engine::Log::Info(engine::Format("Mission slot {0}: the mission completed before the last quit is paid now", index));
    return true;
}

// Works out which list served a slot that has no stored source, following the same limits as
// ResetMission.
MissionManager::MissionSource MissionManager::SourceFromDayCount(int index) const {
    // Dating slot 0 on a new day counted that day, so while slot 0 is dated today the count has grown by one since
    // the slots were given their missions.
    int count = LoadStoredInt(MissionDayCountrKey, 0);
    const std::string slot0Date = PlayerPrefs::LoadEncryptedString(SlotKey(MissionTimerKey, 0), "-1");
    if (slot0Date == TodayText()) {
        --count;
    }
    // With a stored count of 3 and slot 0 dated today, the count falls to 2 and the slot belongs
    // to the second day's missions.
    if (count > 3) {
        return MissionSource::Pool;
    }
    if (count <= 1) {
        return MissionSource::Day1;
    }
    if (count == 2) {
        return index == 2 && ScoreManager::Instance().Rank() >= Day2FourthEntryRank ? MissionSource::Day2Fourth
                                                                                     : MissionSource::Day2;
    }
    return MissionSource::Day3;
}

// Raises the day count at most once per calendar day. The last counted day is stored beside it,
// and setting the clock back adds nothing because the day must be strictly later.
void MissionManager::CountDayIfNew() {
    std::string lastSeen = PlayerPrefs::LoadEncryptedString(MissionLastDayKey, "");
    if (lastSeen.empty()) {
        // Stored before the last day was kept: slot 0's date was the last day counted.
        lastSeen = PlayerPrefs::LoadEncryptedString(SlotKey(MissionTimerKey, 0), "-1");
    }
    if (!IsLaterDay(lastSeen)) {
        return;
    }
    PlayerPrefs::SetEncryptedInt(MissionDayCountrKey, LoadStoredInt(MissionDayCountrKey, 0) + 1);
    PlayerPrefs::SetEncryptedString(MissionLastDayKey, TodayText());
}

const MissionManager::MissionObjects& MissionManager::ListOf(MissionSource source) const {
    switch (source) {
        case MissionSource::Day1:
            return _missionObjectDay1;
        case MissionSource::Day2:
        // The fourth-entry source shares the second day's list; Resolve picks the entry.
        case MissionSource::Day2Fourth:
            return _missionObjectDay2;
        case MissionSource::Day3:
            return _missionObjectDay3;
        case MissionSource::Pool:
            break;
    }
    return _missionObjectList;
}

// Turns a stored index into a mission, or null when the pair does not fit. Callers must handle
// null, also because a list entry may itself be empty.
std::shared_ptr<const MissionObject> MissionManager::Resolve(MissionSource source, int storedIndex) const {
    const MissionObjects& list = ListOf(source);
    int entry = storedIndex;
    if (source == MissionSource::Day2Fourth) {
        if (storedIndex != 2) {
            return nullptr;
        }
        // The third slot is stored as index 2 but served by the list's entry 3, so index 2 alone
        // would give the ordinary mission.
        entry = 3;
    } else if (source != MissionSource::Pool && storedIndex >= SlotCount) {
        // A day list serves one entry per slot, so a larger index cannot have come from it.
        return nullptr;
    }
    if (entry < 0 || static_cast<size_t>(entry) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<size_t>(entry)];
}

// Picks a random pool index that no slot holds. The held indices come from storage and include the
// slot being replaced, so a skip cannot draw the same index again. They are compared as plain
// numbers, so an index held from a day list also blocks that pool entry.
std::optional<int> MissionManager::DrawPoolIndex() const {
    std::array<int, SlotCount> held{};
    for (int i = 0; i < SlotCount; ++i) {
        held[static_cast<size_t>(i)] = LoadStoredInt(SlotKey(MissionObjectKey, i), defaultValue);
    }
    const auto isHeld = [&held](int candidate) {
        for (int h : held) {
            if (h == candidate) {
                return true;
            }
        }
        return false;
    };
    const int size = static_cast<int>(_missionObjectList.size());
    bool anyFree = false;
    // Makes sure there is something to draw before the loop below, which repeats until it hits a
    // free entry and would otherwise never end.
    for (int candidate = 0; candidate < size && !anyFree; ++candidate) {
        anyFree = !isHeld(candidate) && _missionObjectList[static_cast<size_t>(candidate)];
    }
    if (!anyFree) {
        return std::nullopt;
    }
    for (;;) {
        const int drawn = engine::Random::Range(0, size);
        if (!isHeld(drawn) && _missionObjectList[static_cast<size_t>(drawn)]) {
            return drawn;
        }
    }
}

// Gives a slot a new mission if its day is over or a skip asks for it. Every way past the date
// check clears isReset, so one skip cannot force the next reset. If no mission can be found,
// storage and slot stay as they were.
void MissionManager::ResetMission(int index) {
    Mission* mission = Slot(index);
    if (!mission) {
        return;
    }
    const std::string today = TodayText();
    // A slot dated today is left alone unless isReset is set, so callers may call this freely for
    // completed slots.
    if (!IsLaterDay(mission->dayTimer) && !isReset) {
        return;
    }
    std::shared_ptr<const MissionObject> object;
    int storedIndex = index;
    MissionSource source = MissionSource::Pool;
    // A skip draws from the pool on any day, and so does a day count above 3; the first counts use
    // fixed lists.
    if (missionCount > 3 || isReset) {
        const std::optional<int> drawn = DrawPoolIndex();
        if (!drawn) {
            engine::Log::Error(engine::Format(
                "The mission pool has no mission that no slot holds; slot {0} keeps its mission", index));
            isReset = false;
            return;
        }
        storedIndex = *drawn;
        object = _missionObjectList[static_cast<size_t>(*drawn)];
    } else {
        // The count is 1 to 3 here, so the cast needs the enum to number the three day lists in
        // the same way.
        source = static_cast<MissionSource>(missionCount);
        if (missionCount == 2 && index == 2 && ScoreManager::Instance().Rank() >= Day2FourthEntryRank) {
            source = MissionSource::Day2Fourth;
        }
        object = Resolve(source, index);
        if (!object) {
            engine::Log::Error(engine::Format("The missions of day {0} have none for slot {1}; it keeps its mission",
                                              missionCount, index));
            isReset = false;
            return;
        }
    }
    PlayerPrefs::SetEncryptedBool(SlotKey(MissionResetKey, index), isReset);
    const std::string timerKey = SlotKey(MissionTimerKey, index);
    // Must run before the new date is written: it compares the old one, and CountDayIfNew may fall
    // back on it. Only slot 0 counts days, so three slots changing on one morning add one day.
    if (index == 0 && PlayerPrefs::LoadEncryptedString(timerKey, "-1") != today) {
        CountDayIfNew();
    }
    PlayerPrefs::SetEncryptedString(timerKey, today);
    PlayerPrefs::SetEncryptedInt(SlotKey(MissionObjectKey, index), storedIndex);
    PlayerPrefs::SetEncryptedInt(SlotKey(MissionValueKey, index), 0);
    // The index alone is ambiguous after a restart, so the list it came from is stored with it.
    PlayerPrefs::SetEncryptedInt(SlotKey(MissionSourceKey, index), static_cast<int>(source));
    PlayerPrefs::SetEncryptedBool(SlotKey(MissionCompleteKey, index), false);
    PlayerPrefs::Save();

    mission->dayTimer = today;
    mission->missionObject = std::move(object);
    mission->key = storedIndex;
    mission->value = 0;
    // The new run-length mission starts from the distance already run, so earlier metres do not
    // count towards it.
    mission->beforeValue = RunTotal();
    // Evaluates the new mission at progress 0, which clears the old completion unless the target
    // is 0 or less.
    mission->CheckComplete();
    isReset = false;
    engine::Log::Info(engine::Format("Mission slot {0}: new mission {1}", index, mission->GetDescription()));
}

void MissionManager::CheckSetValue(MissionObject::MissionType type, int value) {
    if (!isInit || TitleScreenShown()) {
        return;
    }
    // Slots may hold missions of the same kind, and each of them gets the event.
    for (const engine::Ref<Mission>& slot : _missionList) {
        Mission* mission = slot.Get();
        if (mission && mission->missionObject && mission->missionObject->missionType == type) {
            mission->SetValue(value);
        }
    }
}

void MissionManager::PayReward(Mission& mission) {
    if (mission.missionObject) {
        ScoreManager::Instance().AddDailyMissionExp(mission.missionObject->rewardScore);
    }
}

// Settles the slots at the result and returns how many were newly completed, which the panel uses
// to decide whether to wait for stars. Only the change from incomplete to complete pays, so a
// second call pays nothing more.
int MissionManager::CheckComplete() {
    int completed = 0;
    for (int i = 0; i < SlotCount; ++i) {
        Mission* mission = Slot(i);
        if (!mission) {
            continue;
        }
        const bool was = mission->IsComplete();
        mission->CheckComplete();
        if (!was && mission->IsComplete()) {
            // Remembered for CheckResetMission, which must not replace this slot while its row is
            // still playing.
            justCompleted[static_cast<size_t>(i)] = true;
            PayReward(*mission);
            PlayerPrefs::SetEncryptedBool(SlotKey(MissionCompleteKey, i), true);
            ++completed;
        }
    }
    if (completed > 0) {
        PlayerPrefs::Save();
    }
    return completed;
}

// Replaces completed missions whose day is over; ResetMission itself turns down those dated today.
// Call it after CheckComplete, whose marks it reads and then clears.
void MissionManager::CheckResetMission() {
    for (int i = 0; i < SlotCount; ++i) {
        Mission* mission = Slot(i);
        // A slot just completed stays for its result timeline, also when the launch has passed midnight.
        if (mission && mission->IsComplete() && !justCompleted[static_cast<size_t>(i)]) {
            ResetMission(i);
        }
    }
    // The protection lasts for one result, so the next one may replace these slots.
    justCompleted = {};
    SaveAllProgress();
}

// Replaces a slot's mission at once, whatever its date, and pays the old one first if it was not
// complete.
void MissionManager::RewardResetMission(int index) {
    Mission* mission = index >= 0 && index < SlotCount ? Slot(index) : nullptr;
    if (!mission) {
        engine::Log::Error(engine::Format("No mission slot {0} to skip", index));
        return;
    }
    // A complete mission was paid when it was completed, so paying here would pay twice.
    if (!mission->IsComplete()) {
        PayReward(*mission);
    }
    isReset = true;
    ResetMission(index);
}

// Changes storage only: the count goes up by one and the dates move back a day, while the slots in
// memory keep their dates. The new day shows once the slots are restored again.
void MissionManager::DebugResetMissionTimer() {
    PlayerPrefs::SetEncryptedInt(MissionDayCountrKey, LoadStoredInt(MissionDayCountrKey, 0) + 1);
    const std::string dayAgo = (engine::Clock::Now() - engine::TimeSpan::FromDays(1)).ToString();
    PlayerPrefs::SetEncryptedString(MissionLastDayKey, dayAgo);
    for (int i = 0; i < SlotCount; ++i) {
        PlayerPrefs::SetEncryptedString(SlotKey(MissionTimerKey, i), dayAgo);
    }
    PlayerPrefs::Save();
}

void MissionManager::SaveAllProgress() {
    for (int i = 0; i < SlotCount; ++i) {
        if (const Mission* mission = Slot(i)) {
            // Stores progress alone; the mission, its date and its paid flag are written where
            // they change.
            PlayerPrefs::SetEncryptedInt(SlotKey(MissionValueKey, i), mission->value);
        }
    }
    PlayerPrefs::Save();
}
