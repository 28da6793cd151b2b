#include "framework/vibration/vibration_manager.h"

#include <gtest/gtest.h>

#include "framework/storage/player_prefs.h"
#include "framework/storage/test_storage.h"
#include "sdk/android_vibrator.h"
#include "sdk/call_log.h"

namespace Corvane::Vibration {
namespace {

using Type = VibrationManager::VibrationType;

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsObjects::ResetAll(); }
    void TearDown() override {
        sdk::AndroidVibrator::Reset();
        SettingsObjects::ResetAll();
    }
    VibrationManager& Manager(bool amplitude) {
        sdk::AndroidVibrator::Use({amplitude ? 33 : 25, amplitude});
        auto& m = VibrationManager::Instance();
        m.selectionChange = m.impactLight = m.impactMedium = true;
        m.impactHeavy = false;
        m.notificationSuccess = true;
        m.notificationWarning = m.notificationFailure = false;
        return m;
    }
    Storages::TestStorage storage;
    sdk::CallRecorder calls;
};

TEST_F(VibrationTest, TheFirstLaunchUsesTheAuthoredDefaultUntilTheSwitchIsApplied) {
    auto& m = Manager(true);
    EXPECT_EQ(m.Enable(), m.enableDefault);  // nothing stored yet
    m.SetEnable(!m.enableDefault);
    EXPECT_EQ(IOUtility::PlayerPrefs::LoadEncryptedBool("Vibration", m.enableDefault), !m.enableDefault);
    bool authored = m.enableDefault;
    SettingsObjects::ResetAll();  // the next launch reads the stored switch
    EXPECT_EQ(VibrationManager::Instance().Enable(), !authored);
}

TEST_F(VibrationTest, NothingVibratesWhileSwitchedOffNotEvenThePlainVibration) {
    auto& m = Manager(true);
    m.SetEnable(false);
    for (Type t : {Type::SelectionChange, Type::ImpactMedium, Type::NotificationSuccess, Type::EngineVibrate}) {
        EXPECT_FALSE(m.Vibrate(t));
    }
    EXPECT_TRUE(calls.Of("vibrator").empty());
}

TEST_F(VibrationTest, EachKindNeedsItsOwnFlag) {
    auto& m = Manager(true);
    m.SetEnable(true);
    EXPECT_FALSE(m.Vibrate(Type::ImpactHeavy));           // its flag is off
    EXPECT_TRUE(m.Vibrate(Type::NotificationFailure));    // counts as set, but its own flag is off
    EXPECT_TRUE(calls.Of("vibrator").empty());
    EXPECT_TRUE(m.Vibrate(Type::NotificationSuccess));
    auto waves = calls.Of("vibrator", "waveform");
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0]["pattern"], engine::Json({0, 15, 60, 15}));
    EXPECT_EQ(waves[0]["repeat"], -1);
}

TEST_F(VibrationTest, AMediumImpactIsAnEffectWithAmplitudeOrAPlainPulseWithout) {
    struct Case {
        bool amplitude;
        const char* call;
    };
    for (Case c : {Case{true, "one_shot"}, Case{false, "vibrate"}}) {
        SettingsObjects::ResetAll();
        calls.Clear();
        auto& m = Manager(c.amplitude);
        m.SetEnable(true);
        EXPECT_TRUE(m.Vibrate(Type::ImpactMedium));
        auto entries = calls.Of("vibrator");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]["call"], c.call);
        EXPECT_EQ(entries[0]["milliseconds"], 30);
        if (c.amplitude) {
            EXPECT_EQ(entries[0]["amplitude"], 45);
        }
    }
}

}  // namespace
}  // namespace Corvane::Vibration
