// The tournament screen drawn for real (OpenGL on the offscreen driver) in the real scene, in English, Japanese and
// Chinese: the lobby with its tournament line and the mission panel opened from it (checked here, their frames
// saved by the gallery and result screenshot tests), the tournament screen open at round 1 and again with round 3
// running. The images go to $TUNDRIX_SCREENSHOT_DIR, else to a folder under the system's temporary folder, for a
// person to look at; the test checks that the pieces they show are up.
#include <gtest/gtest.h>

#include "engine/time/date_time.h"
#include "game/testing/language_screenshot_fixture.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "progression/missions/mission_complete_ui.h"
#include "progression/tournament/tournament_manager.h"
#include "progression/tournament/tournament_ui.h"
#include "screens/title/title_ui.h"

namespace {

using S = StateManager;

class TournamentScreenshotTest : public LanguageScreenshotFixture {
  protected:
    void BeforeSceneLoads() override {
        engine::Clock::Set([this] { return clock.Current(); });
        LanguageScreenshotFixture::BeforeSceneLoads();
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

    engine::FakeClock clock{engine::DateTime(2026, 12, 27, 10, 0, 0)};
};

TEST_P(TournamentScreenshotTest, TheLobbyLineTheMissionPanelAndTheTournamentScreenDrawWithTheirWidgets) {
    ASSERT_TRUE(WaitForState(S::Title, 15));
    RunSeconds(1.5f);
    TitleUI& title = TitleUI::Instance();
    RunFrames(1);  // the title's frame, its tournament line as here, is the gallery test's
    ASSERT_TRUE(Shown(title.TournamentButton.Get()));
    EXPECT_EQ(title.TournamentTimer->text(), LangLocalizer::Loc("tournament.canplay"));

    Tap(*title.MissionButton);
    RunSeconds(1.0f);
    RunFrames(1);  // the mission panel's frame is the result screenshot test's, on the same title
    MissionCompleteUI& panel = MissionCompleteUI::Instance();
    ASSERT_TRUE(Shown(&panel));
    for (const auto& row : panel.MissionGaugeList)
        EXPECT_TRUE(Shown(row.Get()));
    ASSERT_TRUE(Tap("Canvas/MissionCompleteUI/TapAreaButton"));
    RunSeconds(1.0f);
    ASSERT_EQ(S::Current(), &S::Title);

    Tap(*title.TournamentButton);
    ASSERT_EQ(S::Current(), &S::TournamentUI);
    RunSeconds(0.5f);
    Shot("tournament-open");
    OffscreenScreen::ExpectTextsRead("tournament-open");
    TournamentUI& screen = TournamentUI::Instance();
    EXPECT_TRUE(Shown(screen.StartButton.Get()));
    EXPECT_FALSE(Shown(screen.ReStartButton.Get()));
    EXPECT_TRUE(Shown(screen.GetRewardButton.Get()));
    EXPECT_TRUE(Shown(screen.CloseButton.Get()));
    EXPECT_EQ(screen.timer->text(), LangLocalizer::Loc("tournament.canplay"));
    EXPECT_EQ(screen.textFinal->text(), LangLocalizer::Loc("tournament.final"));
    ASSERT_NE(screen.RewardAnchor.Get(), nullptr);
    EXPECT_EQ(screen.RewardAnchor->childCount(), 1) << "the first prize skin's model";
    for (const auto& checker : screen.RoundCheckers)
        ASSERT_NE(checker.Get(), nullptr);
    EXPECT_FALSE(Shown(screen.RoundCheckers[0].Get()));
    EXPECT_TRUE(Shown(screen.RoundCheckers[1].Get()));

    // Round 3 running, ten minutes into the window.
    TournamentManager& tournament = TournamentManager::Instance();
    tournament.currentRound = 3;
    tournament.StartTime = clock.Current().AddMinutes(-10);
    Tap(*screen.CloseButton);
    ASSERT_EQ(S::Current(), &S::Title);
    Tap(*title.TournamentButton);
    RunSeconds(0.5f);
    Shot("tournament-round3");
    OffscreenScreen::ExpectTextsRead("tournament-round3");
    EXPECT_EQ(screen.timer->text(), "00:20:00");
    EXPECT_TRUE(Shown(screen.RoundCheckers[0].Get()));
    EXPECT_FALSE(Shown(screen.RoundCheckers[2].Get()));
}

INSTANTIATE_TEST_SUITE_P(Languages, TournamentScreenshotTest, ::testing::Values("en", "ja", "zh"));

}  // namespace
