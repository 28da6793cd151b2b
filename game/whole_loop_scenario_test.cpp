// The whole loop on the real scene, driven by pointer events only, twice: the title's start button, the matching
// and the countdown, the match steered by drags until it ends, the success display or the defeat, the result
// screen and its continue button, and the title again, whose rank gauge shows the experience and rank the store
// kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/random/random.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/test_storage.h"
#include "game/game_scene.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "screens/popups/rank_up_popup.h"
#include "screens/rank/rank_gauge.h"
#include "screens/result/result_ui.h"
#include "screens/title/title_ui.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"

namespace {

using S = StateManager;
// Frame length in seconds handed to the loop. RunUntil turns seconds into frames with the same
// rate of 60, so change both together.
constexpr float kFrame = 1.0f / 60;

// Runs the game scene on a loop stepped by hand, so time passes only when a helper calls for
// frames. The state subscriptions log each entered state in visited, and the test compares that
// log with the expected path.
class WholeLoopScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Also run before the test, so state left in the process-wide singletons by an earlier one
        // can't leak into this scene.
        Clean();
        engine::Random::InitState(11);
        // Set before the scene loads, so code that reads the settings while loading already finds
        // them.
        sdk::SdkConfig::UseSettings(
            {{"remote_config", {{"fetch_seconds", 0.0}, {"outcome", "ok"}}},
             {"ad_mediation", {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", 1.0}}}});
        loop.AddSystem(input);
        loop.AddSystem(physics);
        loop.AddSystem(renderer);
        loop.AddSystem(tweens);
        LoadGameScene(scene);
        S::Title.OnStart().Subscribe([this] { visited.push_back("Title"); }).AddTo(subscriptions);
        // LosePlayer logs itself as "Lose", the name the test expects after a defeat.
        for (S::State* state : {&S::Matching, &S::CountDown, &S::Game, &S::Success, &S::LosePlayer, &S::Result,
                                &S::Back}) {
            state->OnStart().Subscribe([this, state] { visited.push_back(state->Name()); }).AddTo(subscriptions);
        }
    }
    void TearDown() override {
        // The handlers capture this and write to visited, so they are dropped before the states
        // and services are reset.
        subscriptions.Dispose();
        sdk::StandIns::ResetAll();
        sdk::SdkConfig::Reset();
        Clean();
    }
    static void Clean() {
        S::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        Corvane::SettingsObjects::ResetAll();
        engine::Physics::ResetForTests();
        engine::Input::Reset();
        engine::Platform::Reset();
        engine::Time::Reset();
    }

    template <typename F>
    bool RunUntil(F done, float seconds) {
        // The limit is counted in frames: 10 seconds are at most 600. The condition is checked
        // before each frame, so one that already holds costs none.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) loop.Frame(kFrame);
        return done();
    }
    static engine::Vector2 Middle(const engine::Component& target) {
        // The target must sit on a RectTransform, since the cast is unchecked. Corners 0 and 2 are
        // diagonal, so their mean is the centre: (100, 40) and (300, 80) give (200, 60).
        const auto corners = static_cast<const engine::RectTransform&>(target.transform()).GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    void Tap(const engine::Component& target) {
        const engine::Vector2 at = Middle(target);
        engine::Input::FeedPointerDown(at);
        // Press and release are fed in separate frames, so the loop runs once with the pointer
        // down.
        loop.Frame(kFrame);
        engine::Input::FeedPointerUp(at);
        loop.Frame(kFrame);
    }
    static bool Shown(const engine::Component* c) {
        // A button still growing to its size doesn't count as shown, so a wait on this ends only
        // at full scale. Null counts as not shown.
        return c && c->gameObject().activeInHierarchy() && c->transform().localScale().x >= 1.0f;
    }
    // A drag from the middle of the screen, a finger's swipe held for a second, towards one side.
    void Drag(engine::Vector2 towards) {
        const engine::PlatformValues& screen = engine::Platform::Values();
        const engine::Vector2 from{screen.screenWidth / 2.0f, screen.screenHeight / 2.0f};
        engine::Input::FeedPointerDown(from);
        loop.Frame(kFrame);
        // The pointer covers the way in tenths, one per frame: a drag of 200 moves 20 at a time.
        for (int step = 1; step <= 10; ++step) {
            engine::Input::FeedPointerMove(from + towards * (static_cast<float>(step) / 10));
            loop.Frame(kFrame);
        }
        // Holds the finger for up to 60 frames, less if the match ends. The outcome is ignored
        // because the release must follow either way.
        RunUntil([] { return S::Current() != &S::Game; }, 1);
        engine::Input::FeedPointerUp(from + towards);
        loop.Frame(kFrame);
    }
    // Looked up afresh on each call; null when the old UI or its button is absent, which Shown
    // takes as not up.
    static engine::Button* StartButton() {
        engine::GameObject* old = TitleUI::Instance().OldUI.Get();
        engine::Transform* start = old ? old->transform().Find(TitleUI::OldStartButtonName) : nullptr;
        return start ? start->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    static engine::Button* RankUpClose() {
        RankUpPopup& popup = RankUpPopup::Instance();
        engine::Transform* close =
            popup.gameObject().activeInHierarchy() ? popup.transform().Find("CloseButton") : nullptr;
        return close ? close->gameObject().GetComponent<engine::Button>() : nullptr;
    }

    // One match from the title back to it, by pointer events only.
    void PlayOnce() {
        // Drops the Title logged before this match, so the log starts at Matching and its last
        // entry is the return.
        visited.clear();
        ASSERT_TRUE(RunUntil([] { return Shown(StartButton()) || Shown(RankUpClose()); }, 10));
        loop.RunFrames(30, kFrame);
        // Checked again after the half second, as the popup may have come up over the start button
        // meanwhile.
        if (Shown(RankUpClose())) {
            Tap(*RankUpClose());
            loop.RunFrames(60, kFrame);
        }
        Tap(*StartButton());
        ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Game; }, 10)) << "the start button leads to a match";
        const std::vector<engine::Vector2> sides = {{200, 0}, {0, -200}, {-200, 0}, {0, 200}};
        // Goes round the four sides. A full drag takes 72 frames (press, ten moves, 60 held,
        // release), so 120 turns give the match at most 144 seconds; one still running then fails
        // the next wait.
        for (int turn = 0; S::Current() == &S::Game && turn < 120; ++turn) Drag(sides[turn % sides.size()]);
        ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Result; }, 10)) << "the match ends in the result";
        ResultUI* result = ResultUI::Find();
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(RunUntil([&] { return Shown(result->ContinueButton.Get()); }, 10));
        Tap(*result->ContinueButton);
        ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 10)) << "continue leads back to the title";
    }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    // Loop and renderer are built from the scene and backend, which must stay declared before
    // them.
    engine::Loop loop{scene};
    engine::InputSystem input;
    engine::PhysicsWorld physics;
    engine::NullBackend backend;
    engine::RenderSystem renderer{scene, backend};
    engine::TweenManager tweens;
    std::vector<std::string> visited;
    engine::rx::CompositeDisposable subscriptions;
};

TEST_F(WholeLoopScenarioTest, TwoMatchesFromTheTitleThroughTheResultBackToTheTitleKeepThePlaysExperienceAndRank) {
    ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 10));
    auto& store = Corvane::Storages::KeyValueStore::Get(ScoreManager::StoreName);
    int exp = 0;
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        PlayOnce();
        // A failed ASSERT in PlayOnce leaves only that helper, so the test has to stop itself.
        if (HasFatalFailure()) return;
        // Entry 3 follows Matching, CountDown and Game. The size check guards a log cut short.
        const bool won = visited.size() > 3 && visited[3] == "Success";
        const std::vector<std::string> expected = {"Matching", "CountDown", "Game", won ? "Success" : "Lose",
                                                   "Result",   "Back",      "Title"};
        EXPECT_EQ(visited, expected);
        // Sums each match's gain, to be compared with the running total below.
        exp += ScoreManager::Instance().currentExp;
        EXPECT_EQ(ScoreManager::Instance().PlayCount(), match);
        EXPECT_EQ(ScoreManager::Instance().Exp(), exp);
        // The default of -1 keeps a missing key from passing as zero experience.
        EXPECT_EQ(store.GetInt(ScoreManager::Keys::exp, -1), exp) << "kept in the store";
        // The title's gauge shows the rank the experience gives, and the experience gained in it.
        RankGauge& gauge = RankGauge::Instance();
        // It counts up at 0.4 of a rank a second, from where it stood when the result closed.
        ASSERT_TRUE(RunUntil([&] { return gauge.CurrentExp() >= static_cast<float>(exp); }, 40))
            << gauge.CurrentExp() << " shown of " << exp << ", time scale " << engine::Time::TimeScale()
            << ", gauge active " << gauge.isActiveAndEnabled();
        EXPECT_EQ(gauge.Rank(), ScoreManager::Instance().Rank());
        EXPECT_EQ(gauge.Rank(), ScoreManager::GetRankFromExp(exp));
        // The label counts from the start of the current rank: with 130 in total and 100 needed
        // for the ranks before, it reads 30.
        EXPECT_EQ(gauge.nowExpText->text(),
                  std::to_string(exp - ScoreManager::GetTotalRequreExp(gauge.Rank() - 1)));
        EXPECT_TRUE(gauge.gameObject().activeInHierarchy());
    }
}

}  // namespace
