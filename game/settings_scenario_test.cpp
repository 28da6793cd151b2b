// The real scene, started as the program starts it, from start-up through the title state to the settings screen
// and back, with the pointer driving the screen's own buttons.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/settings_object.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/test_storage.h"
#include "game/game_scene.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_ui.h"
#include "match/flow/state_manager.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"

namespace {

using S = StateManager;

class SettingsScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::Reset();
        engine::Input::Reset();
        S::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
        sdk::SdkConfig::UseSettings(
            {{"remote_config", {{"values", {{"time_of_one_play_new", 45}}}, {"fetch_seconds", 0.2}, {"outcome", "ok"}}}});
        loop.AddSystem(input);
        loop.AddSystem(renderer);
        loop.AddSystem(tweens);
        LoadGameScene(scene);
    }
    void TearDown() override {
        sdk::StandIns::ResetAll();
        sdk::SdkConfig::Reset();
        S::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
        engine::Input::Reset();
        engine::Platform::Reset();
    }

    void Seconds(float s) { loop.RunFrames(static_cast<long>(s * 60 + 0.5f), 1.0f / 60); }
    void Tap(const engine::Component& target) {
        const auto corners = static_cast<const engine::RectTransform&>(target.transform()).GetWorldCorners();
        engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::FeedPointerDown(at);
        loop.Frame(1.0f / 60);
        engine::Input::FeedPointerUp(at);
        loop.Frame(1.0f / 60);
    }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::InputSystem input;
    engine::NullBackend backend;
    engine::RenderSystem renderer{scene, backend};
    engine::TweenManager tweens;
};

TEST_F(SettingsScenarioTest, StartUpReachesTheTitleWithTheFetchedLengthAndTheSettingsScreenSavesASwitch) {
    EXPECT_EQ(S::Current(), &S::Init);
    Seconds(1.0f);
    ASSERT_EQ(S::Current(), &S::Title);
    auto& settings = SettingManager::Instance();
    EXPECT_EQ(settings.RPTimeSetting.Value(), 45);

    S::Instance().ShiftTo(S::SettingUI);
    Seconds(0.7f);  // the panel slides in
    SettingUI* ui = scene.FindObjectOfType<SettingUI>();
    ASSERT_NE(ui, nullptr);
    const bool before = settings.RPEnableVibration.Value();
    Tap(*ui->VibrationButton);
    EXPECT_EQ(settings.RPEnableVibration.Value(), !before);
    auto& store = Corvane::Storages::KeyValueStore::Get("SnowballSetting");
    EXPECT_EQ(store.GetBool(SettingManager::Keys::vibration, before), !before);

    Tap(*ui->BackButton);
    EXPECT_EQ(S::Current(), &S::Title);
}

}  // namespace
