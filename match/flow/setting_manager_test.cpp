#include "match/flow/setting_manager.h"

#include <gtest/gtest.h>

#include "engine/time/time_span.h"
#include "framework/remote_config/remote_config_manager.h"
#include "sdk/test_support.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/analytics_services.h"

#include <memory>
#include <optional>
#include <regex>

#include "engine/input/input.h"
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
#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "framework/vibration/vibration_manager.h"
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
        sdk::testing::ResetClock();
        engine::Input::Reset();
        StateManager::ResetForTests();
        engine::Platform::Reset();
        Corvane::SettingsObjects::ResetAll();
        Corvane::Analytics::AnalyticsManager::ResetInstance();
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

TEST_F(SettingManagerTest, SwitchingVibrationOnBuzzesOnceAndTheStartUpValueNever) {
    sdk::CallRecorder calls;
    Load();
    EXPECT_TRUE(Corvane::Vibration::VibrationManager::Instance().Enable());
    EXPECT_TRUE(calls.Of("vibrator", "engine_vibrate").empty());
    Settings().RPEnableVibration.SetValue(false);
    EXPECT_FALSE(Corvane::Vibration::VibrationManager::Instance().Enable());
    EXPECT_TRUE(calls.Of("vibrator", "engine_vibrate").empty());
    Settings().RPEnableVibration.SetValue(true);
    EXPECT_EQ(calls.Of("vibrator", "engine_vibrate").size(), 1u);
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

TEST_F(SettingManagerTest, EveryBoundFieldRegistersItsCodeDefaultUnderItsKey) {
    Load();
    auto& remote = Corvane::RemoteConfig::RemoteConfigManager::Instance();
    using Corvane::RemoteConfig::DefaultValue;
    EXPECT_EQ(remote.BindingCount(), 59u);
    const auto& defaults = remote.GetDefaults();
    EXPECT_EQ(defaults.size(), 59u);
    const std::vector<std::pair<std::string, DefaultValue>> cases = {
        {"enable_snowball_bounce", false},
        {"enable_break_field", true},
        {"intersticial_sec", int64_t{30}},
        {"play_count_for_first_rate_dialog", int64_t{5}},
        {"victory_rate_dilution_count", int64_t{6}},
        {"enemys_move_sensitivity_when_player_lose", static_cast<double>(0.06f)},
        {"players_blow_power_when_player_win", static_cast<double>(1.2f)},
        {"time_to_display_tutorial_close_button", 3.0},
        {"number_of_people_at_fist", int64_t{4}},
        {"time_of_one_play", int64_t{40}},
        {"time_of_one_play_new", int64_t{60}},
        {"enable_daily_mission", true},
        {"enable_daily_mission_second", false},
        {"iv_for_kill_zero_sec", int64_t{30}},
        {"enable_sound", false},
        {"use_dynamic_time_of_one_play", true},
    };
    for (const auto& [key, value] : cases) {
        ASSERT_TRUE(defaults.count(key)) << key;
        EXPECT_EQ(defaults.at(key), value) << key;
    }
    const SettingManager& s = Settings();
    EXPECT_EQ(s.IntersticialSec(), 30.0f);
    EXPECT_EQ(s.IVForKillZeroSec(), 30);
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

// What the remote-configuration service will answer: its answers come on the main thread, 0.1 s after a request,
// unless remoteConfig says otherwise.
void Fetch(const std::string& remoteConfig) {
    engine::Json settings = engine::Json::parse(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
        "remote_config": {"answer_thread": "main", "fetch_seconds": 0.1, "activate_seconds": 0}})");
    settings["remote_config"].update(engine::Json::parse(remoteConfig));
    sdk::SdkConfig::UseSettings(settings);
}

struct FetchCase {
    const char* name;
    std::string remoteConfig;
    bool succeeds;
    int matchLength;
    bool levelLayout;
};

TEST_F(SettingManagerTest, EveryFetchOutcomeLeadsToTitleWithTheFetchedValuesOrTheDefaults) {
    const FetchCase cases[] = {
        {"fetched", R"({"values": {"time_of_one_play_new": 45, "enable_level_setting": true}})", true, 45, true},
        {"failed", R"({"outcome": "failure", "values": {"time_of_one_play_new": 45}})", false, 60, false},
        {"canceled", R"({"outcome": "canceled", "values": {"time_of_one_play_new": 45}})", false, 60, false},
        {"timed out", R"({"outcome": "timeout", "values": {"time_of_one_play_new": 45}})", false, 60, false},
        {"zero length", R"({"values": {"time_of_one_play_new": 0, "enable_level_setting": true}})", true, 60, true},
        {"negative length", R"({"values": {"time_of_one_play_new": -30}})", true, 60, false},
    };
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        Fetch(c.remoteConfig);
        Load();
        engine::LogCapture log;
        std::optional<int> lengthAtTitle;
        std::optional<int> propertyAtTitle;
        engine::rx::CompositeDisposable watch;
        S::Title.OnStart()
            .Subscribe([&] {
                lengthAtTitle = Settings().TimeOfOnePlayNew();
                propertyAtTitle = Settings().RPTimeSetting.Value();
            })
            .AddTo(watch);
        auto& remote = Corvane::RemoteConfig::RemoteConfigManager::Instance();
        remote.timeout = GameTimeSpan(GameTimeSpan::TimeUnit::Seconds, 2);
        Corvane::Analytics::AnalyticsServices::Instance().InitFirebaseAnalytics(true);
        remote.FetchAsyncAndActivateForABTest(true);
        for (int frame = 0; frame < 60 * 4 && S::Current() == &S::Init; ++frame) world->loop.Frame(1.0f / 60);
        EXPECT_EQ(S::Current(), &S::Title);
        EXPECT_EQ(Settings().IsFetchSucceeded(), c.succeeds);
        EXPECT_TRUE(log.Contains(c.succeeds ? "fetch and activate" : "failed fetching"));
        EXPECT_TRUE(log.Contains(c.succeeds ? "True" : "False"));
        EXPECT_EQ(lengthAtTitle, c.matchLength);
        EXPECT_EQ(propertyAtTitle, c.matchLength);
        EXPECT_EQ(Settings().EnableLevelSetting(), c.levelLayout);
        EXPECT_EQ(Settings().VictoryRateDilutionCount(), 6);
    }
}

TEST_F(SettingManagerTest, AFetchedSoundDefaultLeavesAFirstLaunchSilent) {
    Fetch(R"({"values": {"enable_sound": true}})");
    Load();
    Corvane::Analytics::AnalyticsServices::Instance().InitFirebaseAnalytics(true);
    Corvane::RemoteConfig::RemoteConfigManager::Instance().FetchAsyncAndActivateForABTest(true);
    for (int frame = 0; frame < 120 && S::Current() == &S::Init; ++frame) world->loop.Frame(1.0f / 60);
    ASSERT_EQ(S::Current(), &S::Title);
    EXPECT_TRUE(Settings().EnableSound());
    EXPECT_FALSE(Settings().RPEnableSound.Value());
}

TEST_F(SettingManagerTest, TheBackKeyEndsTheProgram) {
    Load();
    world->loop.Frame(1.0f / 60);
    EXPECT_FALSE(engine::Platform::Values().quitRequested);
    engine::Input::FeedBackKey();
    engine::Input::BeginFrame();  // what the window's input system does at the start of a frame
    world->loop.Frame(1.0f / 60);
    EXPECT_TRUE(engine::Platform::Values().quitRequested);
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
