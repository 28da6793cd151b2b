// The rating prompt as the state machine offers it when a won match's success display ends.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/resources/prefab_registry.h"
#include "engine/time/time.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/test_storage.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/rating/rate_manager.h"
#include "services/rating/rate_test_support.h"

namespace {

using S = StateManager;
using Corvane::Store::Rate::RateManager;

// The human and three bots.
constexpr int kPlayers = 4;

// Plays whole matches by moving the state machine by hand, with real state, setting and score
// managers in a small scene. The managers and settings are shared by the whole process, so they
// are reset both before and after each test; otherwise one test's matches could move the next
// one's prompt.
class RatePromptFlowTest : public ::testing::Test {
  protected:
    RatePromptFlowTest() {
        Clean();
        engine::PrefabRegistry::Register(Corvane::Store::Rate::testing::kTemplate,
                                         Corvane::Store::Rate::testing::TestDialog);
        scene.BeginLoad();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        auto& keeper = engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        human = &engine::GameObject::Create("Player");
        keeper.player = human;
        // Starts at 1 because the human is the first of the four players.
        for (int i = 1; i < kPlayers; ++i)
            bots.push_back(&engine::GameObject::Create("Bot" + std::to_string(i)));
        scene.FinishLoad();
        loop.Frame(1.0f / 60);
        S::Instance().ShiftTo(S::Title);
        // Has to be the name registered above, since the manager finds its template by name.
        RateManager::Instance().rateDialogTemplate = Corvane::Store::Rate::testing::kTemplate;
    }
    ~RatePromptFlowTest() override {
        engine::PrefabRegistry::Remove(Corvane::Store::Rate::testing::kTemplate);
        Clean();
    }
    static void Clean() {
        StateManager::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        engine::Platform::Reset();
        engine::Time::Reset();
        Corvane::SettingsObjects::ResetAll();
        Corvane::Analytics::AnalyticsManager::ResetInstance();
        LangLocalizer::ResetForTests();
    }

    // One match to the result screen; whether the dialog stood when Success had ended.
    bool Play(bool win) {
        for (S::State* s : {&S::Matching, &S::CountDown, &S::Game})
            S::Instance().ShiftTo(*s);
        auto& score = ScoreManager::Instance();
        // In a win all three bots die. In a loss only two do, so one bot is still standing when
        // the human dies.
        for (size_t b = 0; b < bots.size() - (win ? 0 : 1); ++b)
            score.OnDeadPlayer(*bots[b], kPlayers);
        if (win) {
            score.OnWonPlayer(*human);
            S::Instance().ShiftTo(S::Success);
        } else {
            score.OnDeadPlayer(*human, kPlayers);
            S::Instance().ShiftTo(S::LosePlayer);
        }
        // The prompt is offered when Success ends, so the dialog can be looked for only after this
        // shift.
        S::Instance().ShiftTo(S::Result);
        // Read before Hide, as the answer would be lost afterwards.
        const bool shown = RateManager::Instance().Dialog() != nullptr;
        // A dialog left standing would make the next match report true even when it is lost,
        // because Dialog returns it for as long as it exists.
        if (RateDialog())
            RateDialog()->Hide();
        loop.Frame(1.0f / 60);
        S::Instance().ShiftTo(S::Back);
        return shown;
    }
    static Corvane::Store::Rate::RateDialog* RateDialog() { return RateManager::Instance().Dialog(); }

    Corvane::Storages::TestStorage storage;
    engine::FakeClock clock{engine::DateTime(2026, 12, 27, 18, 0, 0)};
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::GameObject* human = nullptr;
    std::vector<engine::GameObject*> bots;
};

// The clock stands still throughout, so a put-off recorded after the fifth match would block the
// seventh for twelve hours. The expected list therefore relies on Hide leaving the stored answer
// alone.
TEST_F(RatePromptFlowTest, OnlyAWinFromTheConfiguredPlayCountOnOpensThePrompt) {
    std::vector<bool> shown;
    for (bool win : {true, true, true, false, true, false, true})
        shown.push_back(Play(win));
    // The fifth match is the first that counts; the sixth is lost; the seventh is a win again.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, true, false, true}));
}

TEST_F(RatePromptFlowTest, TheRemotePlayCountMovesTheFirstPrompt) {
    // Set before the first match. With 2 the second win already prompts, whereas the test above
    // expects nothing from its first two wins.
    SetTuningValue(SettingManager::Instance(), "play_count_for_first_rate_dialog", 2);
    std::vector<bool> shown;
    for (int i = 0; i < 2; ++i)
        shown.push_back(Play(true));
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
