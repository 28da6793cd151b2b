// The real scene, started as the program starts it: from the title into the statistics screen, whose rows show the
// stored statistics, and back with the screen's own button.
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
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "screens/rank/rank_gauge.h"
#include "screens/statistics/statistics_ui.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"

namespace {

using S = StateManager;

class StatisticsScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::Reset();
        engine::Input::Reset();
        S::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
        sdk::SdkConfig::UseSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}}});
        // What an earlier run saved.
        auto& store = Corvane::Storages::KeyValueStore::Get(ScoreManager::StoreName);
        store.Set(ScoreManager::Keys::exp, 260);
        store.Set(ScoreManager::Keys::totalKill, 12);
        store.Set(ScoreManager::Keys::runLength, 1234.56f);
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

TEST_F(StatisticsScenarioTest, TheTitleOpensTheStatisticsWithTheStoredValuesAndItsBackButtonReturns) {
    Seconds(1.0f);
    ASSERT_EQ(S::Current(), &S::Title);
    RankGauge* gauge = scene.FindObjectOfType<RankGauge>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->gameObject().activeSelf());
    EXPECT_EQ(gauge->Rank(), 6);  // 260 experience: silver II
    EXPECT_EQ(gauge->nowExpText->text(), "10");
    EXPECT_EQ(gauge->requreExpText->text(), "200");

    S::Instance().ShiftTo(S::StatisticsUI);
    Seconds(0.7f);  // the panel slides in
    StatisticsUI* ui = scene.FindObjectOfType<StatisticsUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->Elements().size(), 11u);
    auto value = [&](size_t row) { return ui->Elements()[row].uiInstance->Value->text(); };
    EXPECT_EQ(value(0), "Silver II");
    EXPECT_EQ(value(4), "260");
    EXPECT_EQ(value(5), "12");
    EXPECT_EQ(value(8), "1234.6m");
    EXPECT_EQ(ui->Elements()[2].uiInstance->Key->text(), "Highest rank");

    Tap(*ui->BackButton);
    EXPECT_EQ(S::Current(), &S::Title);
    Seconds(0.7f);
    EXPECT_FALSE(ui->gameObject().activeSelf());
}

}  // namespace
