#pragma once

// For tests: the skin service and the achievement table in a scene of their own, with the state machine, the
// settings and the score keeper they read, over a fresh data directory that a restart keeps. Header only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/resources/prefab_registry.h"
#include "engine/storage/preference_store.h"
#include "engine/time/time.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/test_storage.h"
#include "game/prefabs/skin_prefabs.h"
#include "game/skin_services.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "progression/achievements/snowball_achievement.h"
#include "progression/skins/skin_extensions.h"
#include "progression/skins/skin_manager.h"
#include "progression/skins/user_skin_manager.h"
#include "screens/result/skin_get_ui.h"
#include "services/analytics/analytics_manager.h"

namespace skins_testing {

// The two layout switches as they stand when the scene wakes.
struct Layout {
    bool levelSetting = false;
    bool dailyMissionSecond = false;
};

class SkinWorld {
  public:
    explicit SkinWorld(Layout layout = {}) {
        Clean();
        Load(layout);
    }
    ~SkinWorld() {
        world.reset();
        Clean();
        engine::PrefabRegistry::Clear();
    }

    // The next run of the program over the same data directory.
    void Restart(Layout layout = {}) {
        world.reset();
        Clean();
        Corvane::Storages::KeyValueStoreRepository::ResetForTests();
        engine::PreferenceStore::ResetForTests();
        Load(layout);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world->loop.Frame(1.0f / 60);
    }

    // The after-win skin gauge of this run, offering prizes; a restart leaves the scene without one.
    static SkinGetUI& AddAfterWinGauge(std::vector<std::string> prizes) {
        auto& gauge = engine::GameObject::Create("SkinGetUI").AddComponent<SkinGetUI>();
        gauge.SelectSkinNameList = std::move(prizes);
        return gauge;
    }

    static SkinManager& Skins() { return SkinManager::Instance(); }
    static Corvane::User::SkinManager& Catalogue() { return Corvane::User::SkinManager::Instance(); }
    static SnowballAchievement& Table() { return SnowballAchievement::Instance(); }
    static ScoreManager& Score() { return ScoreManager::Instance(); }

  private:
    static void Clean() {
        StateManager::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        Corvane::SettingsObjects::ResetAll();
        Corvane::Analytics::AnalyticsManager::ResetInstance();
        LangLocalizer::ResetForTests();
        engine::Platform::Reset();
        engine::Time::Reset();
    }

    struct World {
        engine::Scene scene;
        engine::Loop loop{scene};
    };

    void Load(Layout layout) {
        SkinPrefabs::Register();
        world = std::make_unique<World>();
        world->scene.BeginLoad();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        auto& settings = engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        SetTuningValue(settings, "enable_level_setting", layout.levelSetting);
        SetTuningValue(settings, "enable_daily_mission_second", layout.dailyMissionSecond);
        engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        BuildSkinServices();
        world->scene.AddAfterWakeHook([] { SnowballAchievement::Init(); });
        world->scene.FinishLoad();
        world->loop.Frame(1.0f / 60);
    }

    Corvane::Storages::TestStorage storage;
    std::unique_ptr<World> world;
};

}  // namespace skins_testing
