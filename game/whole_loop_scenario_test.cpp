// The whole loop on the real scene, driven by pointer events only, twice: the title's start button, the matching
// and the countdown, the match steered by drags until it ends, the success display or the defeat, the result
// screen and its continue button, and the title again, whose rank gauge shows the experience and rank the store
// kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/random/random.h"
#include "engine/ui/button.h"
#include "game/testing/game_scene_fixture.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "screens/popups/rank_up_popup.h"
#include "screens/rank/rank_gauge.h"
#include "screens/result/result_ui.h"
#include "screens/title/title_ui.h"

namespace {

using S = StateManager;

class WholeLoopScenarioTest : public GameSceneFixture {
  protected:
    void BeforeSceneLoads() override {
        engine::Random::InitState(11);
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.0}, {"outcome", "ok"}}},
                        {"ad_mediation", {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", 1.0}}}});
    }
    void SetUp() override {
        GameSceneFixture::SetUp();
        S::Title.OnStart().Subscribe([this] { visited.push_back("Title"); }).AddTo(subscriptions);
        for (S::State* state :
             {&S::Matching, &S::CountDown, &S::Game, &S::Success, &S::LosePlayer, &S::Result, &S::Back}) {
            state->OnStart().Subscribe([this, state] { visited.push_back(state->Name()); }).AddTo(subscriptions);
        }
    }
    void TearDown() override {
        subscriptions.Dispose();
        GameSceneFixture::TearDown();
    }

    template <typename F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            RunFrames(1);
        return done();
    }
    static bool Shown(const engine::Component* c) {
        return c && c->gameObject().activeInHierarchy() && c->transform().localScale().x >= 1.0f;
    }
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
        visited.clear();
        ASSERT_TRUE(RunUntil([] { return Shown(StartButton()) || Shown(RankUpClose()); }, 10));
        RunFrames(30);
        if (Shown(RankUpClose())) {
            Tap(*RankUpClose());
            RunFrames(60);
        }
        Tap(*StartButton());
        ASSERT_TRUE(WaitForState(S::Game)) << "the start button leads to a match";
        // Swipes from the middle of the screen, held a second each, towards one side after another.
        const engine::PlatformValues& screen = engine::Platform::Values();
        const engine::Vector2 middle{screen.screenWidth / 2.0f, screen.screenHeight / 2.0f};
        const std::vector<engine::Vector2> sides = {{200, 0}, {0, -200}, {-200, 0}, {0, 200}};
        for (int turn = 0; S::Current() == &S::Game && turn < 120; ++turn) {
            Drag(middle, middle + sides[turn % sides.size()], 1.0f);
        }
        ASSERT_TRUE(WaitForState(S::Result)) << "the match ends in the result";
        ResultUI* result = ResultUI::Find();
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(RunUntil([&] { return Shown(result->ContinueButton.Get()); }, 10));
        Tap(*result->ContinueButton);
        ASSERT_TRUE(WaitForState(S::Title)) << "continue leads back to the title";
    }

    std::vector<std::string> visited;
    engine::rx::CompositeDisposable subscriptions;
};

TEST_F(WholeLoopScenarioTest, TwoMatchesFromTheTitleThroughTheResultBackToTheTitleKeepThePlaysExperienceAndRank) {
    ASSERT_TRUE(WaitForState(S::Title));
    auto& store = Store(ScoreManager::StoreName);
    int exp = 0;
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        PlayOnce();
        if (HasFatalFailure())
            return;
        const bool won = visited.size() > 3 && visited[3] == "Success";
        const std::vector<std::string> expected = {"Matching", "CountDown", "Game", won ? "Success" : "Lose",
                                                   "Result",   "Back",      "Title"};
        EXPECT_EQ(visited, expected);
        exp += ScoreManager::Instance().currentExp;
        EXPECT_EQ(ScoreManager::Instance().PlayCount(), match);
        EXPECT_EQ(ScoreManager::Instance().Exp(), exp);
        EXPECT_EQ(store.GetInt(ScoreManager::Keys::exp, -1), exp) << "kept in the store";
        // The title's gauge shows the rank the experience gives, and the experience gained in it.
        RankGauge& gauge = RankGauge::Instance();
        // It counts up at 0.4 of a rank a second, from where it stood when the result closed.
        ASSERT_TRUE(RunUntil([&] { return gauge.CurrentExp() >= static_cast<float>(exp); }, 40))
            << gauge.CurrentExp() << " shown of " << exp;
        EXPECT_EQ(gauge.Rank(), ScoreManager::Instance().Rank());
        EXPECT_EQ(gauge.Rank(), ScoreManager::GetRankFromExp(exp));
        EXPECT_EQ(gauge.nowExpText->text(), std::to_string(exp - ScoreManager::GetTotalRequreExp(gauge.Rank() - 1)));
        EXPECT_TRUE(gauge.gameObject().activeInHierarchy());
    }
}

}  // namespace
