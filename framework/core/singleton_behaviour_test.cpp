#include "framework/core/singleton_behaviour.h"

#include <gtest/gtest.h>

#include "engine/loop/loop.h"
#include "framework/core/settings_object.h"

namespace {

class Counter : public SingletonBehaviour<Counter> {
public:
    static inline int validWakes = 0;

protected:
    void AwakeValidly() override { ++validWakes; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Counter::validWakes = 0; }
    engine::Scene scene;
    engine::Loop loop{scene};
};

TEST_F(SingletonTest, TheFirstToWakeStaysAndADuplicateLosesOnlyItsComponent) {
    scene.BeginLoad();
    auto& first = engine::GameObject::Create("First");
    first.AddComponent<Counter>();
    auto& second = engine::GameObject::Create("Second");
    second.AddComponent<Counter>();
    scene.FinishLoad();
    loop.Frame(1.0f / 60);
    EXPECT_EQ(Counter::validWakes, 1);
    EXPECT_EQ(&Counter::Instance().gameObject(), &first);
    EXPECT_EQ(second.GetComponent<Counter>(), nullptr);
    EXPECT_EQ(scene.Find("Second"), &second);
}

TEST_F(SingletonTest, ASingletonNoSceneProvidesIsCreatedOnceUnderItsShortName) {
    engine::LogCapture log;
    Counter& a = Counter::Instance();
    Counter& b = Counter::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.gameObject().name(), "Counter");
    EXPECT_EQ(Counter::validWakes, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Create singleton object: Counter"));
}

TEST_F(SingletonTest, ADestroyedSingletonIsReplacedByANewOne) {
    Counter& a = Counter::Instance();
    engine::Ref<engine::GameObject> old(&a.gameObject());
    engine::Destroy(&a.gameObject());
    loop.Frame(1.0f / 60);
    EXPECT_FALSE(old);
    EXPECT_FALSE(Counter::IsInstantiated());
    Counter::Instance();
    EXPECT_TRUE(Counter::IsInstantiated());
    EXPECT_EQ(Counter::validWakes, 2);
}

struct AbsentSettings : Corvane::SettingsObject<AbsentSettings> {
    static constexpr std::string_view TypeName = "NoSuchSettingsAsset";
    static inline int inits = 0;
    int value = 7;
    void Init() override {
        if (IsInitialized()) return;
        SetInitialized(true);
        ++inits;
    }
};

TEST(SettingsObjectTest, AnAbsentAssetIsAnEmptyInstanceInitialisedOnce) {
    Corvane::SettingsObjects::ResetAll();
    AbsentSettings::inits = 0;  // counted from this run on, however often the program runs the test
    EXPECT_FALSE(AbsentSettings::Exists());
    EXPECT_FALSE(AbsentSettings::Exists());
    AbsentSettings& a = AbsentSettings::Instance();
    AbsentSettings& b = AbsentSettings::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.value, 7);
    EXPECT_EQ(AbsentSettings::inits, 1);
    a.Init();
    EXPECT_EQ(AbsentSettings::inits, 1);
    EXPECT_EQ(AbsentSettings::GetResourcesPath(), "Settings/NoSuchSettingsAsset");
    Corvane::SettingsObjects::ResetAll();
}

}  // namespace
