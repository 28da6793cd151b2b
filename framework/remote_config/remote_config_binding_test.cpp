#include "framework/remote_config/remote_config_binding.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "framework/remote_config/remote_config_binding_factory.h"
#include "services/analytics/analytics_test_support.h"
#include "sdk/remote_config.h"

namespace Corvane::RemoteConfig {
namespace {

// Only these member types can be bound; a table naming any other does not compile.
static_assert(RemoteConfigurableType<bool> && RemoteConfigurableType<float> && RemoteConfigurableType<double> &&
              RemoteConfigurableType<int32_t> && RemoteConfigurableType<int64_t> &&
              RemoteConfigurableType<std::string>);
static_assert(!RemoteConfigurableType<uint32_t> && !RemoteConfigurableType<int16_t> &&
              !RemoteConfigurableType<long double> && !RemoteConfigurableType<const char*> &&
              !RemoteConfigurableType<std::vector<int>>);

class Tuning : public engine::Component, public RemoteConfigurable<Tuning> {
public:
    bool enableLevelSetting = false;
    float halfTimeRatio = 0.1f;
    double interval = 0.25;
    int32_t timeOfOnePlayNew = 60;
    int64_t bigCount = 5;
    std::string titleText = "Snow";

    int32_t Lives() const { return lives; }
    void SetLives(int32_t value) { lives = value; }

    static auto RemoteConfigValues() {
        return std::tuple{Bind("enable_level_setting", &Tuning::enableLevelSetting),
                          Bind("half_time_ratio", &Tuning::halfTimeRatio),
                          Bind("interval", &Tuning::interval),
                          Bind("time_of_one_play_new", &Tuning::timeOfOnePlayNew),
                          Bind("big_count", &Tuning::bigCount),
                          TUNDRIX_REMOTE_CONFIG_MEMBER(Tuning, titleText),
                          Bind("lives", &Tuning::Lives, &Tuning::SetLives)};
    }

private:
    int32_t lives = 2;
};

class RemoteConfigBindingTest : public Analytics::testing::AnalyticsTest {
protected:
    Tuning& tuning = engine::GameObject::Create("Tuning").AddComponent<Tuning>();

    // Brings values as a fetch and an activation would, answered at once on the main thread.
    void Activate(const char* values) {
        UseSdk((std::string(R"({"remote_config": {"fetch_seconds": 0, "answer_thread": "main", "values": )") + values +
                "}}")
                   .c_str());
        sdk::RemoteConfig::FetchAsync(0, {});
        StepFrame();
        sdk::RemoteConfig::ActivateAsync({});
        StepFrame();
    }
};

TEST_F(RemoteConfigBindingTest, FloatMemberIsRegisteredWithItsExactValueWidenedAndKeepsItsValue) {
    auto binding = RemoteConfigBindingFactory::Create("half_time_ratio", tuning, &Tuning::halfTimeRatio);
    Defaults defaults;
    binding->RegisterSelfWith(defaults);
    const double widened = static_cast<double>(0.1f);
    EXPECT_EQ(std::get<double>(defaults.at("half_time_ratio")), widened);
    EXPECT_NE(widened, 0.1);
    EXPECT_EQ(tuning.halfTimeRatio, 0.1f);
}

TEST_F(RemoteConfigBindingTest, EachMemberTypeReceivesItsRemoteValue) {
    auto bindings = tuning.CreateRemoteConfigBindings();
    ASSERT_EQ(bindings.size(), 7u);
    Activate(R"({"enable_level_setting": true, "half_time_ratio": 0.5, "interval": 1.75,
                 "time_of_one_play_new": 4294967297, "big_count": 9000000000, "titleText": "Ice", "lives": 4})");
    for (auto& b : bindings) b->UpdateValue();
    EXPECT_TRUE(tuning.enableLevelSetting);
    EXPECT_EQ(tuning.halfTimeRatio, 0.5f);
    EXPECT_EQ(tuning.interval, 1.75);
    EXPECT_EQ(tuning.timeOfOnePlayNew, 1);  // the low 32 bits of 4,294,967,297
    EXPECT_EQ(tuning.bigCount, 9000000000);
    EXPECT_EQ(tuning.titleText, "Ice");
    EXPECT_EQ(tuning.Lives(), 4);
}

TEST_F(RemoteConfigBindingTest, MalformedValueLeavesTheMemberAndNamesTheKey) {
    auto bindings = tuning.CreateRemoteConfigBindings();
    tuning.timeOfOnePlayNew = 75;
    Activate(R"({"time_of_one_play_new": "fast", "enable_level_setting": "maybe", "interval": 2})");
    engine::LogCapture log;
    for (auto& b : bindings) b->UpdateValue();
    EXPECT_EQ(tuning.timeOfOnePlayNew, 75);
    EXPECT_FALSE(tuning.enableLevelSetting);
    EXPECT_EQ(tuning.interval, 2.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "RemoteConfig: the value \"fast\" of time_of_one_play_new is not a whole number"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"maybe\" of enable_level_setting is not a truth value"));
}

TEST_F(RemoteConfigBindingTest, MemberWithoutAKeyBindsToItsOwnName) {
    auto bindings = tuning.CreateRemoteConfigBindings();
    EXPECT_EQ(bindings[5]->Key(), "titleText");
    EXPECT_EQ(bindings[5]->ToString(), "RemoteConfigBinding(Name:titleText, DefaultValue:Snow)");
    EXPECT_EQ(bindings[0]->ToString(), "RemoteConfigBinding(Name:enable_level_setting, DefaultValue:False)");
}

TEST_F(RemoteConfigBindingTest, RegisteringTheSameBindingTwiceAddsItsDefaultOnce) {
    auto binding = RemoteConfigBindingFactory::Create("time_of_one_play_new", tuning, &Tuning::timeOfOnePlayNew);
    Defaults defaults;
    binding->RegisterSelfWith(defaults);
    defaults["time_of_one_play_new"] = int64_t{1};
    binding->RegisterSelfWith(defaults);
    EXPECT_EQ(std::get<int64_t>(defaults.at("time_of_one_play_new")), 1);
    EXPECT_EQ(defaults.size(), 1u);
}

TEST_F(RemoteConfigBindingTest, ADestroyedComponentIsNotWrittenAgain) {
    auto binding = RemoteConfigBindingFactory::Create("interval", tuning, &Tuning::interval);
    engine::Destroy(&tuning);
    StepFrame();
    Activate(R"({"interval": 3})");
    binding->UpdateValue();  // must not touch the freed component (the sanitizers would say)
    SUCCEED();
}

}  // namespace
}  // namespace Corvane::RemoteConfig
