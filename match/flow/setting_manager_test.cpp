#include "match/flow/setting_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/storage/preference_store.h"
#include "engine/time/time.h"
#include "framework/core/settings_object.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/test_storage.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/lang_preference.h"
#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/presentation/sound_manager.h"
#include "engine/log/log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace {

using S = StateManager;
using Corvane::Storages::KeyValueStore;

class SettingManagerTest : public ::testing::Test {
protected:
    SettingManagerTest() {
        Clean();
        engine::Platform::Values().screenWidth = 720;
        engine::Platform::Values().screenHeight = 1280;
    }
    ~SettingManagerTest() override {
        world.reset();
        Clean();
    }

    static void Clean() {
        sdk::StandIns::ResetAll();
        StateManager::ResetForTests();
        engine::Platform::Reset();
        engine::Time::Reset();
        Corvane::SettingsObjects::ResetAll();
        LangLocalizer::ResetForTests();
    }

    struct World {
        engine::Scene scene;
        engine::Loop loop{scene};
        engine::GameObject* onlyWithSaverOff = nullptr;
        engine::GameObject* onlyWithSaverOn = nullptr;
    };

    // A start of the program over the current data directory.
    void Load() {
        world.reset();
        StateManager::ResetForTests();
        Corvane::Storages::KeyValueStoreRepository::ResetForTests();
        engine::PreferenceStore::ResetForTests();
        LangLocalizer::ResetForTests();
        world = std::make_unique<World>();
        world->scene.BeginLoad();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        world->onlyWithSaverOff = &engine::GameObject::Create("Shadows");
        world->onlyWithSaverOn = &engine::GameObject::Create("FlatSky");
        auto& settings = engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        settings.offWhenBatterySaverON.emplace_back(world->onlyWithSaverOff);
        settings.offWhenBatterySaverOFF.emplace_back(world->onlyWithSaverOn);
        world->scene.FinishLoad();
        world->loop.Frame(1.0f / 60);
    }

    static SettingManager& Settings() { return SettingManager::Instance(); }
    static KeyValueStore& Store() { return KeyValueStore::Get(SettingManager::StoreName); }

    Corvane::Storages::TestStorage storage;
    std::unique_ptr<World> world;
};

TEST_F(SettingManagerTest, AFirstLaunchStoresItsDefaultsAndTheDeviceLanguage) {
    engine::Platform::Values().systemLanguage = "ja";
    Load();
    EXPECT_TRUE(Settings().RPEnableVibration.Value());
    EXPECT_FALSE(Settings().RPEnableSound.Value());
    EXPECT_FALSE(Settings().RPEnableBatterySaver.Value());
    EXPECT_EQ(Settings().RPLanguageSetting.Value(), LangLocalizer::Japanese);
    EXPECT_EQ(engine::Platform::Values().targetFrameRate, 60);
    EXPECT_EQ(engine::Platform::Values().resolutionWidth, 720);
    EXPECT_EQ(engine::Platform::Values().resolutionHeight, 1280);
    EXPECT_TRUE(world->onlyWithSaverOff->activeSelf());
    EXPECT_FALSE(world->onlyWithSaverOn->activeSelf());
    for (const char* key : {SettingManager::Keys::vibration, SettingManager::Keys::sound,
                            SettingManager::Keys::batterySaver}) {
        EXPECT_TRUE(Store().HasKey(key)) << key;
    }
    // The choice is on disk: a later change of the device's language does not change it.
    engine::PreferenceStore::ResetForTests();
    EXPECT_TRUE(LangPreference::HasChoice());
    EXPECT_EQ(LangPreference::Choice(), LangLocalizer::Japanese);
    engine::Platform::Values().systemLanguage = "en";
    Load();
    EXPECT_EQ(LangLocalizer::CurrentLanguage(), LangLocalizer::Japanese);
}

TEST_F(SettingManagerTest, ThePlayersSettingsOutliveARestart) {
    Load();
    EXPECT_FALSE(SoundManager::Enable());
    Settings().RPEnableVibration.SetValue(false);
    Settings().RPEnableSound.SetValue(true);
    EXPECT_TRUE(SoundManager::Enable());
    Settings().RPEnableBatterySaver.SetValue(true);
    Settings().RPLanguageSetting.SetValue(LangLocalizer::ChineseSimplified);
    Load();
    EXPECT_FALSE(Settings().RPEnableVibration.Value());
    EXPECT_TRUE(Settings().RPEnableSound.Value());
    EXPECT_TRUE(Settings().RPEnableBatterySaver.Value());
    EXPECT_EQ(Settings().RPLanguageSetting.Value(), LangLocalizer::ChineseSimplified);
    EXPECT_EQ(LangLocalizer::Loc("title.start"), "开始");
}

TEST_F(SettingManagerTest, TheBatterySaverHalvesTheWakeUpResolutionAndTheFrameRate) {
    Load();
    Settings().RPEnableBatterySaver.SetValue(true);
    EXPECT_EQ(engine::Platform::Values().targetFrameRate, 30);
    EXPECT_EQ(engine::Platform::Values().resolutionWidth, 360);
    EXPECT_EQ(engine::Platform::Values().resolutionHeight, 640);
    EXPECT_FALSE(world->onlyWithSaverOff->activeSelf());
    EXPECT_TRUE(world->onlyWithSaverOn->activeSelf());
    Settings().RPEnableBatterySaver.SetValue(false);
    EXPECT_EQ(engine::Platform::Values().targetFrameRate, 60);
    EXPECT_EQ(engine::Platform::Values().resolutionWidth, 720);
    EXPECT_TRUE(world->onlyWithSaverOff->activeSelf());
    EXPECT_FALSE(world->onlyWithSaverOn->activeSelf());
}

TEST_F(SettingManagerTest, OnlyAPositiveMatchLengthBecomesTheMatchLength) {
    Load();
    EXPECT_EQ(Settings().TimeOfOnePlayNew(), 60);
    Settings().RPTimeSetting.SetValue(45);
    EXPECT_EQ(Settings().TimeOfOnePlayNew(), 45);
    Settings().RPTimeSetting.SetValue(0);
    Settings().RPTimeSetting.SetValue(-10);
    EXPECT_EQ(Settings().TimeOfOnePlayNew(), 45);
}

TEST_F(SettingManagerTest, TheTuningValuesStartAtTheirCodeDefaults) {
    Load();
    const SettingManager& s = Settings();
    ASSERT_EQ(SettingManager::BoundMembers().size(), 59u);
    EXPECT_EQ(std::string(SettingManager::BoundMembers().front().key), "enable_snowball_bounce");
    EXPECT_EQ(std::string(SettingManager::BoundMembers().back().key), "use_dynamic_time_of_one_play");
    EXPECT_FALSE(s.EnableSnowballBounce());
    EXPECT_TRUE(s.EnableBreakField());
    EXPECT_EQ(s.IntersticialSec(), 30.0f);
    EXPECT_EQ(s.PlayCountForFistRating(), 5);
    EXPECT_EQ(s.VictoryRateDilutionCount(), 6);
    EXPECT_FLOAT_EQ(s.EnemysMoveSensitivityWhenPlayerLose(), 0.06f);
    EXPECT_FLOAT_EQ(s.TimeToDisplayTutorialCloseButton(), 3.0f);
    EXPECT_EQ(s.NumberOfPeopleAtFirst(), 4);
    EXPECT_EQ(s.TimeOfOnePlayNew(), 60);
    EXPECT_EQ(s.IVForKillZeroSec(), 30);
    EXPECT_TRUE(s.UseDynamicTimeOfOnePlay());
    EXPECT_TRUE(s.UseAltSkins());
    EXPECT_EQ(s.SkinRewardCoinBronze(), 100);
    EXPECT_EQ(s.SkinRewardCoinSilver(), 300);
    EXPECT_EQ(s.SkinRewardCoinGold(), 300);
}

TEST_F(SettingManagerTest, TheSecondMissionModeFollowsItsOwnKeyAndTheLevelLayoutReachesTheScreens) {
    Load();
    SetTuningValue(Settings(), "enable_daily_mission", false);
    EXPECT_FALSE(Settings().EnableDailyMission());
    SetTuningValue(Settings(), "enable_daily_mission", true);
    EXPECT_FALSE(Settings().EnableDailyMission());
    SetTuningValue(Settings(), "enable_daily_mission_second", true);
    EXPECT_TRUE(Settings().EnableDailyMission());
    EXPECT_FALSE(ParamaterManager::Instance().UseNewUI());
    SetTuningValue(Settings(), "enable_level_setting", true);
    EXPECT_TRUE(ParamaterManager::Instance().UseNewUI());
}

TEST_F(SettingManagerTest, WithNoFetchTheGameStaysInInit) {
    Load();
    for (int i = 0; i < 120; ++i) world->loop.Frame(1.0f / 60);
    EXPECT_EQ(S::Current(), &S::Init);
}

struct TokenCase {
    const char* outcome;
    bool stored;
};

TEST_F(SettingManagerTest, TheInstallationTokenIsKeptOnlyWhenTheRequestCompletesAndIsNeverLogged) {
    for (const TokenCase& c : {TokenCase{"ok", true}, TokenCase{"failure", false}, TokenCase{"canceled", false}}) {
        sdk::StandIns::ResetAll();
        sdk::SdkConfig::UseSettings(engine::Json::parse(
            std::string(R"({"installations": {"answer_thread": "worker", "token_seconds": 0, "outcome": ")") +
            c.outcome + R"("}})"));
        Load();
        engine::LogCapture log;
        SettingManager::LogFirebaseInstanceID();
        ASSERT_TRUE(sdk::Worker::WaitIdle());
        world->loop.Frame(1.0f / 60);
        EXPECT_EQ(Settings().HasInstallationToken(), c.stored) << c.outcome;
        const std::regex tokenLike("[0-9a-f]{32,}");
        for (const auto& line : log.Lines()) {
            EXPECT_FALSE(std::regex_search(line.text, tokenLike)) << line.text;
        }
    }
}

}  // namespace
