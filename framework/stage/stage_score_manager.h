#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/json/json.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/key_value_store_repository.h"
#include "services/analytics/event_key.h"

namespace Corvane::StageSystem {

// The record of one stage.
struct ScoreSet {
    int32_t playCount = 0;           // plays started or finished
    int32_t clearCount = 0;          // plays cleared
    int64_t lastScore = 0;           // score of the last clear
    int32_t lastContinueCount = 0;   // continues of the last clear
    int64_t totalScore = 0;          // sum of the clear scores
    int32_t totalContinueCount = 0;  // sum of the continues of the clears
    int64_t bestScore = 0;           // best clear score by the manager's comparison
    bool isStartStageCalled = false;  // a start was recorded and its end not yet

    // totalScore over clearCount; not finite without a clear.
    double AverageScore() const { return static_cast<double>(totalScore) / static_cast<double>(clearCount); }

    TUNDRIX_JSON_FIELDS(ScoreSet, playCount, clearCount, lastScore, lastContinueCount, totalScore, totalContinueCount,
                        bestScore, isStartStageCalled)
};

// Records, per stage number, how often a stage was started, failed and cleared and with which scores, and turns
// each start and end into the standard stage events. Stages live in key-value stores of 100 stages each, named
// after the manager's mode; every finished play is also counted in the player records.
class StageScoreManager {
public:
    using Comparison = std::function<bool(int64_t previousBest, int64_t score)>;

    static constexpr const char* DefaultKey = "Normal";
    static constexpr const char* BonusKey = "Bonus";

    explicit StageScoreManager(std::string name);
    StageScoreManager(std::string name, Comparison isBetterScore, Storages::IKeyValueStoreRepository& repository);
    virtual ~StageScoreManager() = default;
    StageScoreManager(const StageScoreManager&) = delete;
    StageScoreManager& operator=(const StageScoreManager&) = delete;

    // The shared managers of the modes "Normal" and "Bonus", created on first use over the default repository, and
    // created again once that repository was reset.
    static StageScoreManager& Default();
    static StageScoreManager& BonusStage();
    // Forgets the shared managers; tests call it with the stores' reset.
    static void ResetSharedForTests();

    const std::string& Name() const { return name; }

    void StartStage(int32_t stageId);
    void Fail(int32_t stageId);
    // True when the clear set a new best. A negative continueCount is refused with std::invalid_argument before
    // anything is written or sent.
    bool Success(int32_t stageId, int64_t score, int32_t continueCount);
    void SkipStage(int32_t stageId);

    bool HasScoreSet(int32_t stageId);
    std::optional<ScoreSet> GetScoreSet(int32_t stageId);
    int64_t GetBestScore(int32_t stageId, int64_t defaultValue);

    // Caller data of a stage, kept beside its record.
    template <typename T>
    void SaveStageData(int32_t stageId, const T& data) {
        GetStore(stageId).Set(DataKey(stageId), data);
    }
    template <typename T>
    Storages::KeyValueStore::Result<T> LoadStageData(int32_t stageId) {
        return GetStore(stageId).Get<T>(DataKey(stageId));
    }
    void DeleteStageData(int32_t stageId) { GetStore(stageId).Remove(DataKey(stageId)); }

    // The store of the stage's block of 100.
    Storages::KeyValueStore& GetStore(int32_t stageId);
    // The block key of a stage: name + ".Til" + the first stage of its block.
    virtual std::string ToKVSKey(int32_t stageId) const;
    // The stage's name in events: "Normal:000005".
    std::string GetStageName(int32_t stageId) const;

    int32_t LastPlayStageID() const;
    int32_t LastClearStageID() const;
    int32_t MaxClearStageID() const;

    bool CoorperateWithUserDataManager = true;
    bool CoorperateWithAnalyticsManager = true;

    // "stage_skip" with the level name.
    const Analytics::EventKey<std::string>& SkipStageKey() const { return skipStageKey; }

private:
    static std::string DataKey(int32_t stageId) { return std::to_string(stageId) + ".Data"; }

    std::string name;
    Comparison isBetterScore;
    Storages::IKeyValueStoreRepository& kvsRepository;
    Storages::KeyValueStore& metaDataStore;
    std::unordered_map<std::string, Storages::KeyValueStore*> scoreStores;
    Analytics::EventKey<std::string> skipStageKey;
};

}  // namespace Corvane::StageSystem
