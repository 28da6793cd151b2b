/*
 * Drives the praise banner through the events the human raises on blowing away or knocking out a
 * character, then checks its texts, colours and timers. The fixture enters the Game state first,
 * because the banner counts its display time only in that state's physics steps. The last test
 * builds its own world and follows the victory display from the win to the result.
 */
#include "screens/ingame/ingame_praise_popup.h"

#include <gtest/gtest.h>

#include "screens/ingame/ingame_test_support.h"

namespace {

using ingame_testing::InGameWorld;
using S = StateManager;

class PraiseTest : public ::testing::Test {
  protected:
    PraiseTest() {
        a.PlayerName = "Alpha";
        b.PlayerName = "Bravo";
        InGameWorld::ToGame();
    }
    bool Shown() const { return InGameWorld::Shown(&praise); }
    std::string Meter() const { return praise.meter->text(); }

    InGameWorld world;
    // Taken from the world's HUD, so world must stay declared above it: members are initialised in
    // declaration order.
    IngamePraisePopup& praise = *world.hud->praisePopup;
    BallHolderController& a = world.match.Character("Alpha", {5, 0, 0});
    BallHolderController& b = world.match.Character("Bravo", {-5, 0, 0});
};

TEST_F(PraiseTest, AFlightBannerShowsOnlyIncreasingDistancesAndANewVictimStartsFromZero) {
    world.human->OnBlowingOtherPlayer.Invoke(1.5f, 1.5f, a);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(praise.status->text(), LangLocalizer::Loc("ingame.blowing"));
    EXPECT_EQ(praise.playerName->text(), "Alpha");
    EXPECT_EQ(Meter(), "1.50m");
    // 3.256 beats the 1.5 shown so far, and two decimals round it to 3.26.
    world.human->OnBlowingOtherPlayer.Invoke(3.256f, 1.7f, a);
    EXPECT_EQ(Meter(), "3.26m");
    world.human->OnBlowingOtherPlayer.Invoke(2.0f, 0, a);
    EXPECT_EQ(Meter(), "3.26m") << "no smaller value";
    // 0.4 is below Alpha's 3.256, but a different victim sets the maximum back to 0 before the
    // comparison.
    world.human->OnBlowingOtherPlayer.Invoke(0.4f, 0.4f, b);
    EXPECT_EQ(Meter(), "0.40m");
    EXPECT_EQ(praise.playerName->text(), "Bravo");
}

TEST_F(PraiseTest, AFlightBannerStaysOnePointSixSecondsAfterItsLastIncrease) {
    world.human->OnBlowingOtherPlayer.Invoke(1, 1, a);
    world.RealSeconds(1);
    world.human->OnBlowingOtherPlayer.Invoke(2, 1, a);
    // The second flight set the timer back to 1.6 s, so at normal time scale 1.56 s leaves about
    // 0.04 s. The upper bound rules out the huge value stored once the slide-out begins.
    world.RealSeconds(1.56f);
    EXPECT_GT(praise.blowMeterTimer, 0);
    EXPECT_LT(praise.blowMeterTimer, 1.0f);
    world.RealSeconds(0.06f);
    // Outlasts the 0.6 s slide-out, whose completion deactivates the banner.
    world.RealSeconds(0.7f);
    EXPECT_FALSE(Shown()) << "slid out";
}

TEST_F(PraiseTest, AKnockOutDuringAFlightBannerTurnsItIntoTheKnockOutBannerForTwoAndAHalfSeconds) {
    world.human->OnBlowingOtherPlayer.Invoke(3, 3, a);
    world.human->OnKillPlayer.Invoke(0, a);
    EXPECT_EQ(praise.status->text(), LangLocalizer::Loc("ingame.killplayer"));
    EXPECT_EQ(praise.playerName->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Meter(), "3.00m") << "the distance line keeps its text";
    // The 2 s override runs down first and holds back the 0.5 s timer, so 0.06 s of the 2.5 s
    // remain here.
    world.RealSeconds(2.44f);
    EXPECT_GT(praise.blowMeterTimer, 0);
    EXPECT_LT(praise.blowMeterTimer, 0.1f);
    world.RealSeconds(0.1f);
    // Starting the slide-out sets the timer to the largest float, so later steps cannot start it
    // again.
    EXPECT_GT(praise.blowMeterTimer, 1e30f) << "the slide-out has begun, once";
}

TEST_F(PraiseTest, WithThePraiseSwitchOffNoBannerShowsButTheKillPopStillDoes) {
    InGameWorld::Tune("enable_ingame_praise", false);
    world.human->OnBlowingOtherPlayer.Invoke(3, 3, a);
    world.human->OnKillPlayer.Invoke(1, a);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(world.hud->scaleUpText->text(), "+2");
}

TEST(SuccessUITest, TheVictoryDisplayShowsAtTheWinAndReachesTheResultThreeSecondsLater) {
    InGameWorld world;
    SuccessUI* success = world.success;
    ASSERT_NE(success, nullptr);
    InGameWorld::ToGame();
    EXPECT_FALSE(InGameWorld::Shown(success));
    InGameWorld::Shift(S::Success);
    EXPECT_TRUE(InGameWorld::Shown(success));
    EXPECT_FLOAT_EQ(success->HeaderCanvasGroup->alpha, 0);
    EXPECT_FLOAT_EQ(success->HeaderTransform->localScale().x, 3);
    world.RealSeconds(0.5f);
    EXPECT_FLOAT_EQ(success->HeaderCanvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(success->HeaderTransform->localScale().x, 1);
    // 0.5 + 2.44 = 2.94 s is still short of the three seconds; the next 0.1 s passes them.
    world.RealSeconds(2.44f);
    EXPECT_TRUE(S::Instance().NowStateIs(S::Success));
    world.RealSeconds(0.1f);
    EXPECT_TRUE(S::Instance().NowStateIs(S::Result));
    EXPECT_FALSE(InGameWorld::Shown(success));
}

}  // namespace
