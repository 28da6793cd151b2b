#include "framework/stage/stage_score_manager.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/core/saturating.h"
#include "framework/user/user_data_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/adjust_event_manager.h"
#include "services/analytics/default_event_keys.h"

namespace Corvane::StageSystem {
namespace {

using Analytics::AnalyticsManager;
using Analytics::DefaultEventKeys;

constexpr const char* kLastPlayStageID = "LastPlayStageID";
constexpr const char* kLastClearStageID = "LastClearStageID";
constexpr const char* kMaxClearStageID = "MaxClearStageID";
// The finished play, counted over all stages, that sends "play_10_times".
constexpr int32_t kTenthPlay = 10;

bool GreaterIsBetter(int64_t previousBest, int64_t score) { return score > previousBest; }

struct Shared {
    std::unique_ptr<StageScoreManager> normal;
    std::unique_ptr<StageScoreManager> bonus;
    uint64_t repositoryGeneration = 0;
};

// The shared managers hold stores of the default repository: once it is replaced they are built anew over the
// new one, so no manager outlives the stores it writes to.
Shared& TheShared() {
    static Shared shared;
    const uint64_t generation = Storages::KeyValueStoreRepository::DefaultGeneration();
    if (shared.repositoryGeneration != generation) {
        shared.normal.reset();
        shared.bonus.reset();
        shared.repositoryGeneration = generation;
    }
    return shared;
}

}  // namespace

StageScoreManager::StageScoreManager(std::string name)
    : StageScoreManager(std::move(name), &GreaterIsBetter, Storages::KeyValueStoreRepository::Default()) {}

StageScoreManager::StageScoreManager(std::string name, Comparison isBetterScore,
                                     Storages::IKeyValueStoreRepository& repository)
    : name(std::move(name)),
      isBetterScore(isBetterScore ? std::move(isBetterScore) : Comparison(&GreaterIsBetter)),
      kvsRepository(repository),
      metaDataStore(repository.Get(this->name + ".MetaData")),
      skipStageKey("stage_skip", DefaultEventKeys::ParameterName::LevelName) {}

StageScoreManager& StageScoreManager::Default() {
    auto& shared = TheShared();
    if (!shared.normal) shared.normal = std::make_unique<StageScoreManager>(DefaultKey);
    return *shared.normal;
}

StageScoreManager& StageScoreManager::BonusStage() {
    auto& shared = TheShared();
    if (!shared.bonus) shared.bonus = std::make_unique<StageScoreManager>(BonusKey);
    return *shared.bonus;
}

void StageScoreManager::ResetSharedForTests() {
    TheShared().normal.reset();
    TheShared().bonus.reset();
}

std::string StageScoreManager::ToKVSKey(int32_t stageId) const {
    return name + ".Til" + std::to_string(stageId / 100 * 100);
}

std::string StageScoreManager::GetStageName(int32_t stageId) const {
    std::string digits = std::to_string(std::llabs(static_cast<long long>(stageId)));
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return name + ":" + (stageId < 0 ? "-" : "") + digits;
}

Storages::KeyValueStore& StageScoreManager::GetStore(int32_t stageId) {
    const std::string blockKey = ToKVSKey(stageId);
    auto it = scoreStores.find(blockKey);
    if (it == scoreStores.end()) {
        it = scoreStores.emplace(blockKey, &kvsRepository.Get(name + "." + blockKey)).first;
    }
    return *it->second;
}

bool StageScoreManager::HasScoreSet(int32_t stageId) { return GetStore(stageId).HasKey(std::to_string(stageId)); }

std::optional<ScoreSet> StageScoreManager::GetScoreSet(int32_t stageId) {
    return GetStore(stageId).Get<ScoreSet>(std::to_string(stageId));
}

int64_t StageScoreManager::GetBestScore(int32_t stageId, int64_t defaultValue) {
    auto set = GetScoreSet(stageId);
    return set ? set->bestScore : defaultValue;
}

int32_t StageScoreManager::LastPlayStageID() const { return metaDataStore.GetInt(kLastPlayStageID, 0); }
int32_t StageScoreManager::LastClearStageID() const { return metaDataStore.GetInt(kLastClearStageID, 0); }
int32_t StageScoreManager::MaxClearStageID() const { return metaDataStore.GetInt(kMaxClearStageID, 0); }

void StageScoreManager::StartStage(int32_t stageId) {
    auto& store = GetStore(stageId);
    ScoreSet set;
    store.SetMultiKeysScope([&] {
        if (auto stored = store.Get<ScoreSet>(std::to_string(stageId))) {
            set = *stored;
            set.playCount = engine::SaturatingAdd(set.playCount, 1);
        } else {
            set = ScoreSet{};
            set.playCount = 1;
        }
        set.isStartStageCalled = true;
        store.Set(std::to_string(stageId), set);
    });
    metaDataStore.SetMultiKeysScope([&] { metaDataStore.Set(kLastPlayStageID, stageId); });
    if (CoorperateWithAnalyticsManager) {
        auto& analytics = AnalyticsManager::Instance();
        const std::string stageName = GetStageName(stageId);
        if (stageId == 0) {
            analytics.SendEvent(DefaultEventKeys::StartPlaythroughKey());
        }
        if (set.playCount == 1) {
            analytics.SendEvent(DefaultEventKeys::FirstStartStageKey(), stageName);
        }
        analytics.SendEvent(DefaultEventKeys::StartStageKey(), stageName);
    }
}

void StageScoreManager::Fail(int32_t stageId) {
    auto& store = GetStore(stageId);
    store.SetMultiKeysScope([&] {
        ScoreSet set;
        if (auto stored = store.Get<ScoreSet>(std::to_string(stageId))) {
            set = *stored;
            if (!set.isStartStageCalled) {
                set.playCount = engine::SaturatingAdd(set.playCount, 1);  // a play never started is counted at its end
            }
        } else {
            set.playCount = 1;
        }
        set.isStartStageCalled = false;
        store.Set(std::to_string(stageId), set);
    });
    metaDataStore.SetMultiKeysScope([&] { metaDataStore.Set(kLastPlayStageID, stageId); });
    const int32_t total =
        CoorperateWithUserDataManager ? User::UserDataManager::Instance().IncrementGamePlayCount(false, 1) : 0;
    auto& analytics = AnalyticsManager::Instance();
    if (CoorperateWithAnalyticsManager) {
        analytics.SendEvent(DefaultEventKeys::EndStageKey(), GetStageName(stageId), false);
    }
    if (CoorperateWithUserDataManager && CoorperateWithAnalyticsManager && total == kTenthPlay) {
        analytics.SendEvent(DefaultEventKeys::Play10TimesKey());
    }
}

bool StageScoreManager::Success(int32_t stageId, int64_t score, int32_t continueCount) {
    if (continueCount < 0) {
        throw std::invalid_argument("Must greater than 0");
    }
    auto& store = GetStore(stageId);
    ScoreSet set;
    bool newBest = false;
    store.SetMultiKeysScope([&] {
        if (auto stored = store.Get<ScoreSet>(std::to_string(stageId))) {
            set = *stored;
            set.clearCount = engine::SaturatingAdd(set.clearCount, 1);
            set.lastScore = score;
            set.totalScore = engine::SaturatingAdd(set.totalScore, score);
            set.totalContinueCount = engine::SaturatingAdd(set.totalContinueCount, continueCount);
            set.lastContinueCount = continueCount;
            if (!set.isStartStageCalled) {
                set.playCount = engine::SaturatingAdd(set.playCount, 1);
            }
            set.isStartStageCalled = false;
            if (isBetterScore(set.bestScore, score)) {
                set.bestScore = score;
                newBest = true;
            }
        } else {
            set.playCount = 1;
            set.clearCount = 1;
            set.lastScore = set.totalScore = set.bestScore = score;
            set.lastContinueCount = set.totalContinueCount = continueCount;
            set.isStartStageCalled = false;
        }
        store.Set(std::to_string(stageId), set);
    });
    metaDataStore.SetMultiKeysScope([&] {
        metaDataStore.Set(kLastPlayStageID, stageId);
        metaDataStore.Set(kLastClearStageID, stageId);
        if (metaDataStore.GetInt(kMaxClearStageID, 0) < stageId) {
            metaDataStore.Set(kMaxClearStageID, stageId);
        }
    });
    int32_t total = 0;
    if (CoorperateWithUserDataManager) {
        auto& records = User::UserDataManager::Instance();
        total = records.IncrementGamePlayCount(true, 1);
        records.IncrementContinueCount(continueCount);
    }
    auto& analytics = AnalyticsManager::Instance();
    if (CoorperateWithAnalyticsManager) {
        const std::string stageName = GetStageName(stageId);
        if (set.clearCount == 1) {
            analytics.SendEvent(DefaultEventKeys::FirstClearStageKey(), stageName, set.playCount - set.clearCount);
        }
        analytics.SendEvent(DefaultEventKeys::EndStageKey(), stageName, true);
        analytics.SendEvent(DefaultEventKeys::PostStageScoreKey(), stageName, score, continueCount);
    }
    if (CoorperateWithUserDataManager && CoorperateWithAnalyticsManager) {
        if (total == kTenthPlay) {
            analytics.SendEvent(DefaultEventKeys::Play10TimesKey());
        }
        Analytics::AdjustEventManager::Instance().CheckStageClearEvent(User::UserDataManager::Instance().GetTotalClearedGames());
    }
    return newBest;
}

void StageScoreManager::SkipStage(int32_t stageId) {
    AnalyticsManager::Instance().SendEvent(skipStageKey, GetStageName(stageId));
}

}  // namespace Corvane::StageSystem
