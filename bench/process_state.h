#pragma once

// What a benchmark that starts the game more than once in one process forgets between runs: every singleton and
// shared store the game keeps for the life of the process. Header only; not part of the program.

#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/storage/preference_store.h"
#include "engine/time/time.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/data_path.h"
#include "framework/storage/key_value_store_repository.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "services/analytics/analytics_manager.h"

namespace bench {

inline void ForgetProcessState() {
    StateManager::ResetForTests();
    ScoreManager::ResetForTests();
    Corvane::SettingsObjects::ResetAll();
    Corvane::Analytics::AnalyticsManager::ResetInstance();
    // The stage records hold references into the stores: they go with them.
    Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
    Corvane::Storages::KeyValueStoreRepository::ResetForTests();
    Corvane::Storages::PersistentDataPath::ResetForTests();
    engine::PreferenceStore::ResetForTests();
    engine::Platform::Reset();
    engine::Physics::ResetForTests();
    engine::Time::Reset();
    LangLocalizer::ResetForTests();
}

}  // namespace bench
