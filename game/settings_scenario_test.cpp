// The real scene, started as the program starts it, from start-up through the title state to the settings screen
// and back, with the pointer driving the screen's own buttons.
#include <gtest/gtest.h>

#include "game/testing/game_scene_fixture.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_ui.h"
#include "match/flow/state_manager.h"

namespace {

using S = StateManager;

class SettingsScenarioTest : public GameSceneFixture {
protected:
    void BeforeSceneLoads() override {
        UseSdkSettings(
            {{"remote_config", {{"values", {{"time_of_one_play_new", 45}}}, {"fetch_seconds", 0.2}, {"outcome", "ok"}}}});
    }
};

TEST_F(SettingsScenarioTest, StartUpReachesTheTitleWithTheFetchedLengthAndTheSettingsScreenSavesASwitch) {
    EXPECT_EQ(S::Current(), &S::Init);
    RunSeconds(1.0f);
    ASSERT_EQ(S::Current(), &S::Title);
    auto& settings = SettingManager::Instance();
    EXPECT_EQ(settings.RPTimeSetting.Value(), 45);

    S::Instance().ShiftTo(S::SettingUI);
    RunSeconds(0.7f);  // the panel slides in
    SettingUI* ui = scene.FindObjectOfType<SettingUI>();
    ASSERT_NE(ui, nullptr);
    const bool before = settings.RPEnableVibration.Value();
    Tap(*ui->VibrationButton);
    EXPECT_EQ(settings.RPEnableVibration.Value(), !before);
    auto& store = Store("SnowballSetting");
    EXPECT_EQ(store.GetBool(SettingManager::Keys::vibration, before), !before);

    Tap(*ui->BackButton);
    EXPECT_EQ(S::Current(), &S::Title);
}

}  // namespace
