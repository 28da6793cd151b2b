/*
 * Plays matches against the match HUD in a simulated world and checks the texts it shows, the
 * panels it opens, the game's speed and what happens to the human. A test tunes the settings
 * first, then shifts the game to its countdown or play state, and moves time on by fixed steps or
 * by real seconds, which go on passing while the game is slowed. Buttons and kill events are
 * invoked directly, in place of input and collisions. Settings, saved preferences, advertisement
 * counts and the time scale are reached through statics, not through the fixture, so the order of
 * tuning, starting advertisements and entering the match matters.
 */
#include "screens/ingame/in_game_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/actors/companions/direction_guide.h"
#include "match/actors/companions/name_anchor.h"
#include "match/actors/snow_ball_guide.h"
#include "screens/ingame/ingame_test_support.h"

namespace {

using ingame_testing::InGameWorld;
using S = StateManager;

constexpr float kSlow = InGameUI::SlowTimeScale;

// The world is a member, so it is already built when SetUp runs. The settings made there reach
// only what reads them later, and a test may still replace them before it enters the match.
class InGameUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        InGameWorld::Tune("enable_timer_new", true);
        InGameWorld::Tune("enable_halftime_new", true);
        InGameWorld::Tune("enable_intersticial_before_halftime", false);
        // Half of 60 is 30, the number the half-time tests expect on the clock when the panel
        // opens.
        InGameWorld::Tune("time_of_one_play_new", 60);
    }
    InGameUI& Hud() { return *world.hud; }
    // Runs the match until the half-time panel opens (at most a full match), recording the notice's numbers.
    std::vector<std::string> RunToHalftime(int matchSeconds) {
        std::vector<std::string> notices;
        // The bound is 50 steps per match second, so 3000 for a 60 s match. A panel that fails to
        // open therefore ends the loop and shows up in the caller's checks instead of hanging the
        // test.
        for (int step = 0; step < matchSeconds * 50 && !InGameWorld::Shown(Hud().HalftimeUI.Get()); ++step) {
            world.Steps(1);
            const std::string& n = Hud().HalftimeFloatCountdownText->text();
            // A number stays up for many steps, so it is recorded only when it differs from the
            // last one. A number coming back after another would be recorded again, which lets the
            // caller check the order as well as the values.
            if (InGameWorld::Shown(Hud().HalftimeFloatTitleText.Get()) && (notices.empty() || notices.back() != n)) {
                notices.push_back(n);
            }
        }
        return notices;
    }

    InGameWorld world;
};

// The half is in whole seconds, rounded down: 45 gives 22, so that panel is due after 23 s of
// play, not 22.5.
struct HalftimeCase {
    int matchSeconds;
    int half;
};

class HalftimeTest : public InGameUITest, public ::testing::WithParamInterface<HalftimeCase> {};

TEST_P(HalftimeTest, TheNoticeCountsFiveToOneAndThePanelOpensAtHalfTheMatchInWholeSeconds) {
    const HalftimeCase c = GetParam();
    InGameWorld::Tune("time_of_one_play_new", c.matchSeconds);
    // With counting up switched off the text is the seconds left, which can be compared with the
    // match length directly. A 60 s match starts at "00:60": the seconds are not carried into
    // minutes.
    world.hud->useCountUp = false;
    InGameWorld::ToGame();
    EXPECT_EQ(Hud().timerText->text(), "00:" + std::to_string(c.matchSeconds));
    EXPECT_TRUE(Hud().IsHalfTimeBefore());

    // Fixed time is read before the run, so the difference is the played time alone: 60 - 30 = 30
    // s or 45 - 22 = 23 s, with one and a half steps allowed for where the step boundary falls.
    const float startedAt = engine::Time::FixedTime();
    EXPECT_EQ(RunToHalftime(c.matchSeconds), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    const float elapsed = engine::Time::FixedTime() - startedAt;
    // The panel opens in the step where the clock first shows half: after match - half seconds.
    EXPECT_NEAR(elapsed, static_cast<float>(c.matchSeconds - c.half), engine::Time::kFixedDeltaTime * 1.5f);
    EXPECT_TRUE(InGameWorld::Shown(Hud().HalftimeUI.Get()));
    EXPECT_EQ(Hud().TimerSeconds(), c.half);
    EXPECT_EQ(Hud().timerText->text(), "00:" + std::to_string(c.half));
    // Before half-time means strictly more than half, so a clock standing exactly on half is
    // already past it. The second limit lies ten seconds lower, at 20 for a 60 s match, and has
    // not been reached yet.
    EXPECT_FALSE(Hud().IsHalfTimeBefore());
    EXPECT_TRUE(Hud().IsHalfTimeBefore10Second());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlow);
}

INSTANTIATE_TEST_SUITE_P(MatchLengths, HalftimeTest, ::testing::Values(HalftimeCase{60, 30}, HalftimeCase{45, 22}));

TEST_F(InGameUITest, TheGameWaitsAtAThousandthWhileThePanelIsOpenAndRunsAgainTwoSecondsAfterContinuing) {
    InGameWorld::ToGame();
    RunToHalftime(60);
    const float timer = Hud().Timer();
    // Ten real seconds at a thousandth of the speed are 0.01 s of game time, which is why the
    // clock is compared within 0.02 and not for equality.
    world.RealSeconds(10);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlow);
    EXPECT_NEAR(Hud().Timer(), timer, 0.02f) << "the clock practically stands";

    Hud().BiggerRejectButton->onClick.Invoke();
    EXPECT_FALSE(InGameWorld::Shown(Hud().HalftimeUI.Get()));
    EXPECT_FALSE(InGameWorld::Shown(Hud().HalftimeFloatUI.Get()));
    EXPECT_TRUE(InGameWorld::Shown(world.countDown->ReadyText.Get())) << "the re-countdown runs";
    // The two waits straddle the return to full speed: 1.9 s after the click the game is still
    // slow, at 2.1 s it runs. The next second takes the total to 3.1 s, just past the end of the
    // re-countdown.
    world.RealSeconds(1.9f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlow);
    world.RealSeconds(0.2f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(InGameWorld::Shown(world.countDown->GoText.Get()));
    world.RealSeconds(1);
    EXPECT_FALSE(InGameWorld::Shown(world.countDown)) << "the re-countdown ends 3 s after it began";
    EXPECT_TRUE(Hud().IsHalfTimeBefore10Second());
    // The clock left 30 about 1.1 s ago, so it is still above the limit of 20. Ten more seconds at
    // full speed bring it to about 19, which it can reach only if the match really resumed.
    world.RealSeconds(10);
    EXPECT_FALSE(Hud().IsHalfTimeBefore10Second()) << "the match went on";
}

// The grow button of the half-time panel: a rewarded ad watched to the end grows the human, one skipped does not.
class GrowTest : public InGameUITest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GrowTest, TheGrowButtonGrowsTheHumanOnlyAfterItsRewardedAdWasWatchedToTheEnd) {
    const std::string watch = GetParam();
    world.StartAds({{"rewarded_watch", watch}});
    InGameWorld::ToGame();
    RunToHalftime(60);
    ASSERT_TRUE(InGameWorld::Shown(Hud().HalftimeUI.Get()));
    const float scale = world.human->transform().localScale().x;
    Hud().BiggerAcceptButton->onClick.Invoke();
    // The extra 2.5 s is chosen between two limits: it is past the 2 s until full speed returns,
    // yet short of the 3 s for which a grown human is invincible. A longer wait could miss the
    // invincibility checked below.
    world.RealSeconds(InGameWorld::AdSeconds + 2.5f);
    const bool grown = watch == "complete";
    // A skipped advertisement counts as an impression too, so the count is 1 for both parameters
    // and cannot tell whether the reward was earned.
    EXPECT_EQ(Corvane::Ads::AdManager::Instance().GetTotalImpressionsOfRewardedVideos(), 1);
    EXPECT_FALSE(InGameWorld::Shown(Hud().HalftimeUI.Get()));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    // Comparing with the expected outcome covers both directions: a skipped advertisement must
    // leave the size as it was.
    EXPECT_EQ(world.human->transform().localScale().x > scale, grown);
    EXPECT_EQ(world.human->IsInvincible(), grown);
}

INSTANTIATE_TEST_SUITE_P(Watches, GrowTest, ::testing::Values("complete", "skip"));

// With the interstitial before half-time, the panel opens when that interstitial closes.
TEST_F(InGameUITest, TheHalftimeInterstitialShowsBeforeThePanelWhichOpensWhenItCloses) {
    InGameWorld::Tune("enable_intersticial_before_halftime", true);
    world.StartAds();
    InGameWorld::ToGame();
    auto& ads = Corvane::Ads::AdManager::Instance();
    // The loop stops at the first interstitial and not at the panel, because the state in between,
    // with the game slowed and no panel yet, is what the next checks look at.
    for (int step = 0; step < 60 * 50 && ads.GetTotalImpressionsOfInterstitials() == 0; ++step)
        world.Steps(1);
    ASSERT_EQ(ads.GetTotalImpressionsOfInterstitials(), 1);
    EXPECT_EQ(Hud().TimerSeconds(), 30);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlow);
    EXPECT_FALSE(InGameWorld::Shown(Hud().HalftimeUI.Get())) << "not while the interstitial plays";
    world.RealSeconds(InGameWorld::AdSeconds + 0.1f);
    EXPECT_TRUE(InGameWorld::Shown(Hud().HalftimeUI.Get()));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlow);
    // Continuing shows no second interstitial.
    Hud().BiggerRejectButton->onClick.Invoke();
    // Waits out the 2 s until full speed returns, so an interstitial tied to continuing would have
    // been counted by now.
    world.RealSeconds(2.1f);
    EXPECT_EQ(ads.GetTotalImpressionsOfInterstitials(), 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(InGameUITest, WithoutHalftimeTheClockRunsThroughAndTurnsRedAtZeroWithoutEndingTheMatch) {
    InGameWorld::Tune("enable_halftime_new", false);
    InGameWorld::Tune("time_of_one_play_new", 4);
    world.hud->useCountUp = false;
    InGameWorld::ToGame();
    // With 0.1 s left the text is still "00:01": the seconds left are rounded up, and zero appears
    // only when the 4 s are really over.
    world.RealSeconds(3.9f);
    EXPECT_EQ(Hud().timerText->text(), "00:01");
    world.RealSeconds(0.2f);
    EXPECT_EQ(Hud().timerText->text(), "00:00");
    // The red colour and the 1.3 scale are read a full second after zero, when the clock has
    // already come to rest. The state check then shows that running out of time does not leave the
    // play state.
    world.RealSeconds(1);
    EXPECT_EQ(Hud().timerText->color(), engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(Hud().timerText->transform().localScale().x, 1.3f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(S::Instance().NowStateIs(S::Game));
    EXPECT_EQ(Hud().TimerSeconds(), 0) << "the clock stopped";
}

TEST_F(InGameUITest, InCountUpModeTheClockShowsZeroDuringTheCountdownAndThenTheElapsedSeconds) {
    InGameWorld::ToCountDown();
    EXPECT_EQ(Hud().timerText->text(), "00:00");
    InGameWorld::Shift(S::Game);
    // Half a second past the third second the text is still "00:03", since elapsed seconds appear
    // only once they are complete.
    world.RealSeconds(3.5f);
    EXPECT_EQ(Hud().timerText->text(), "00:03") << "refreshed as the third second ended";
    // Half-time is on in this fixture and nobody answers its panel, so the game slows down at 30 s
    // of play and the clock stays near there for the rest of this wait. The colour is thus checked
    // well away from zero.
    world.RealSeconds(40);
    EXPECT_EQ(Hud().timerText->color(), engine::Color::White());
}

// The hidden clock is not reset: it keeps counting from the value it had, and still drives half-time.
TEST(InGameUIFirstPlayTest, AFirstPlayHidesTheClockWhichStillDrivesHalftime) {
    // Built directly and not through the fixture, because the fixture's world takes the default
    // arguments. The fixture's settings are not applied either, hence the match length is read
    // from the settings below.
    InGameWorld world(false);
    InGameUI& hud = *world.hud;
    const int half = SettingManager::Instance().TimeOfOnePlayNew() / 2;
    InGameWorld::ToCountDown();
    EXPECT_FALSE(InGameWorld::Shown(hud.timerUI.Get()));
    InGameWorld::Shift(S::Game);
    EXPECT_TRUE(hud.IsHalfTimeBefore());
    world.RealSeconds(static_cast<float>(SettingManager::Instance().TimeOfOnePlayNew() - half) + 0.1f);
    EXPECT_FALSE(hud.IsHalfTimeBefore());
}

// The offers of the revive prompt, by layout, by what the player did before and by how the rewarded ad goes.
struct ReviveCase {
    // Becomes part of the test's name through the function at the end of the instantiation, so it
    // must be a unique identifier without spaces.
    const char* name;
    bool levelLayout;
    bool firstReviveUsed;
    bool accept;
    const char* rewardedWatch;  // the ad-mediation stand-in's "rewarded_watch"
    // At 0 no rewarded video gets loaded, so accepting an offer that has to be paid for shows
    // nothing and gives no life.
    double fillRate;
    bool showsAd;
    bool givesLife;
};

class ReviveTest : public InGameUITest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveTest, TheOfferResumesAtFullSpeedWithALifeOnlyWhenItWasPaidFor) {
    const ReviveCase c = GetParam();
    InGameWorld::Tune("enable_level_setting", c.levelLayout);
    if (c.firstReviveUsed)
        Corvane::IOUtility::PlayerPrefs::SaveEncryptedBool(InGameUI::FirstReviveKey, true);
    world.StartAds({{"rewarded_watch", c.rewardedWatch}, {"fill_rate", c.fillRate}});
    auto& ads = Corvane::Ads::AdManager::Instance();
    // Guards the setup: without it, a case could pass merely because the advertisement was missing
    // or present by accident.
    ASSERT_EQ(ads.IsRewardBasedVideoLoaded(), c.fillRate > 0);
    InGameWorld::ToGame();
    world.RealSeconds(1);
    ASSERT_TRUE(Hud().CanUseRevive());

    Hud().ShowReviveUI();
    EXPECT_TRUE(InGameWorld::Shown(Hud().ReviveUI.Get()));
    // The offer stops the clock altogether, so the value is compared for equality, unlike during
    // half-time, where it creeps on at a thousandth.
    const float timer = Hud().Timer();
    world.RealSeconds(1);
    EXPECT_FLOAT_EQ(Hud().Timer(), timer) << "the clock stops while the offer waits";
    if (c.accept) {
        Hud().ReviveAcceptButton->onClick.Invoke();
    } else {
        // The reject button appears only about 1.5 s into the offer, so a second wait brings the
        // total to 2 s before it is pressed. That is still well before the offer declines by
        // itself at about 5 s.
        world.RealSeconds(1);
        Hud().ReviveRejectButton->onClick.Invoke();
    }
    EXPECT_FALSE(InGameWorld::Shown(Hud().ReviveUI.Get()));
    if (c.showsAd) {
        // The game all but stands while the rewarded ad plays; the body waits, neither rescued nor out.
        world.RealSeconds(InGameWorld::AdSeconds / 2);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), kSlow);
        EXPECT_FALSE(world.human->isDead);
        EXPECT_FALSE(world.human->IsRescued());
        // The second half of the advertisement plus a small margin, so that its closing has been
        // handled before the outcome is checked.
        world.RealSeconds(InGameWorld::AdSeconds / 2 + 0.1f);
    } else {
        // With no advertisement to wait for, a single step must be enough to settle the human's
        // fate.
        world.Steps(1);
    }
    EXPECT_EQ(ads.GetTotalImpressionsOfRewardedVideos(), c.showsAd ? 1 : 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(world.human->IsRescued(), c.givesLife);
    EXPECT_EQ(world.human->isDead, !c.givesLife);
    EXPECT_EQ(Hud().CanUseRevive(), !c.givesLife) << "only a given revive uses the match's one";
    // The free first revive is marked as used only when it is accepted in the level layout.
    // Declining it, or accepting in the old layout, leaves the preference as it was.
    EXPECT_EQ(Corvane::IOUtility::PlayerPrefs::LoadEncryptedBool(InGameUI::FirstReviveKey, false),
              c.firstReviveUsed || (c.levelLayout && c.accept));
    world.RealSeconds(1);
    EXPECT_LT(Hud().Timer(), timer - 0.9f) << "the clock runs again";
}

INSTANTIATE_TEST_SUITE_P(
    Offers, ReviveTest,
    ::testing::Values(ReviveCase{"FreeFirstReviveOfTheLevelLayoutShowsNoAd", true, false, true, "complete", 1, false,
                                 true},
                      ReviveCase{"LaterReviveIsPaidByARewardedAdWatchedToTheEnd", true, true, true, "complete", 1,
                                 true, true},
                      ReviveCase{"OldLayoutReviveIsPaidByARewardedAdWatchedToTheEnd", false, false, true, "complete",
                                 1, true, true},
                      ReviveCase{"SkippedRewardedAdGivesNoLife", false, false, true, "skip", 1, true, false},
                      ReviveCase{"NoRewardedAdToShowGivesNoLife", true, true, true, "complete", 0, false, false},
                      ReviveCase{"Declined", true, false, false, "complete", 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InGameUITest, TheReviveCountdownShowsThreeToZeroFromTwoSecondsAndDeclinesAtZero) {
    InGameWorld::ToGame();
    Hud().ShowReviveUI();
    engine::Text& count = *Hud().TimeLimitText;
    struct Moment {
        float at;
        bool rejectShown;
        const char* number;  // empty: hidden
    };
    // The moments lie on both sides of each change: the reject button comes between 1.4 and 1.6 s,
    // the number 3 between 1.9 and 2.1 s, and the number 2 between 2.9 and 3.1 s.
    const Moment moments[] = {{1.4f, false, ""}, {1.6f, true, ""},  {1.9f, true, ""}, {2.1f, true, "3"},
                              {2.9f, true, "3"}, {3.1f, true, "2"}, {4.1f, true, "1"}};
    float now = 0;
    for (const Moment& m : moments) {
        // The table holds times since the offer opened, while the world advances by durations, so
        // the time already spent is subtracted.
        world.RealSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(InGameWorld::Shown(Hud().ReviveRejectButton.Get()), m.rejectShown) << m.at;
        EXPECT_EQ(InGameWorld::Shown(&count) ? count.text() : "", m.number) << m.at;
        EXPECT_TRUE(InGameWorld::Shown(Hud().ReviveUI.Get())) << m.at;
    }
    // From 4.1 s this goes to 4.9 s, just before the decline. The 0.2 s that follow cross the 5 s
    // mark, where the count reaches zero.
    world.RealSeconds(4.9f - now);
    EXPECT_FALSE(world.human->isDead);
    world.RealSeconds(0.2f);
    EXPECT_FALSE(InGameWorld::Shown(Hud().ReviveUI.Get())) << "declined at 0";
    EXPECT_TRUE(world.human->isDead);
    // Letting the offer run out does not use up the match's revive; only a life that was given
    // does.
    EXPECT_TRUE(Hud().CanUseRevive());
}

TEST_F(InGameUITest, EachMatchHasOneReviveAgain) {
    // The level layout offers its first revive free, so accepting uses it up at once and the test
    // needs no advertisements.
    InGameWorld::Tune("enable_level_setting", true);
    InGameWorld::ToGame();
    Hud().ShowReviveUI();
    Hud().ReviveAcceptButton->onClick.Invoke();
    ASSERT_FALSE(Hud().CanUseRevive());
    // Walks through the states that end a match, so that the next entry into the game is a new
    // match and not a continuation.
    for (auto* s : {&S::Success, &S::Result, &S::Back})
        InGameWorld::Shift(*s);
    EXPECT_FALSE(InGameWorld::Shown(&Hud())) << "hidden from the result screen on";
    InGameWorld::ToGame();
    EXPECT_TRUE(InGameWorld::Shown(&Hud()));
    EXPECT_TRUE(Hud().CanUseRevive());
}

TEST_F(InGameUITest, KnockingOutABotWithTwoKillsPopsPlusThreeAndTheKnockOutBanner) {
    InGameWorld::ToGame();
    BallHolderController& bot = world.match.Character("Bot");
    bot.PlayerName = "Frosty";
    // The victim had two kills, and the pop shows one more than that: 2 + 1 gives "+3".
    world.human->OnKillPlayer.Invoke(2, bot);
    EXPECT_TRUE(InGameWorld::Shown(Hud().scaleUpText.Get()));
    EXPECT_EQ(Hud().scaleUpText->text(), "+3");
    EXPECT_TRUE(InGameWorld::Shown(Hud().praisePopup.Get()));
    EXPECT_EQ(Hud().praisePopup->playerName->text(), "Frosty");
    EXPECT_EQ(Hud().praisePopup->status->text(), LangLocalizer::Loc("ingame.killplayer"));
    world.RealSeconds(1.1f);
    EXPECT_FALSE(InGameWorld::Shown(Hud().scaleUpText.Get()));
}

TEST_F(InGameUITest, BallsGetCautionMarkersUnderTheHudSeeingThroughItsCamera) {
    auto& cameraObject = engine::GameObject::Create("HudCamera");
    // The camera is set before any ball is given out, because a marker receives the HUD's camera
    // when it is created.
    Hud().Camera = &cameraObject.AddComponent<engine::Camera>();
    InGameWorld::ToGame();
    BallHolderController& bot = world.match.Character("Bot", {5, 0, 5});
    SnowBall& ball = world.match.GiveBall(bot, 1);
    SnowBallGuide* guide = ball.snowBallGuide.Get();
    // An assertion, not an expectation: the following lines dereference the marker and must not
    // run without one.
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->transform().parent(), &Hud().transform());
    EXPECT_EQ(guide->camera.Get(), Hud().Camera.Get());
    EXPECT_NE(Hud().CreateSnowBallGuide(), guide) << "a marker each time";
}

// The name labels and edge arrows: one label per character (the human's first) and one arrow per bot, bound a
// frame after the countdown starts to the bots the match rules made, in their order.
TEST(InGameUILabelsTest, EveryCharacterGetsALabelAndEveryBotAnArrowBoundAFrameAfterTheCountdownStarts) {
    // Three bots plus the human make four labels but three arrows, since the human gets no arrow.
    InGameWorld world(true, 3);
    InGameUI& hud = *world.hud;
    ASSERT_EQ(hud.NameLabels().size(), 4u);
    ASSERT_EQ(hud.DirectionGuides().size(), 3u);
    for (const auto& label : hud.NameLabels())
        EXPECT_EQ(label->transform().parent(), &hud.transform());
    // Siblings are drawn in order, so a lower index puts the label beneath the clock.
    EXPECT_LT(hud.NameLabels()[0]->transform().GetSiblingIndex(), hud.timerUI->transform().GetSiblingIndex())
        << "drawn under the clock";

    InGameWorld::ToCountDown();
    const auto bots = world.rules->ActiveEnemies();
    ASSERT_EQ(bots.size(), 3u);
    EXPECT_EQ(hud.NameLabels()[1]->Player.Get(), nullptr) << "bound only a frame later";
    // One step lets the delayed binding run. The bots come into being with the countdown, so the
    // labels exist earlier but have nobody to name.
    world.Steps(1);
    EXPECT_EQ(hud.NameLabels()[0]->Player.Get(), world.human);
    EXPECT_EQ(hud.NameLabels()[0]->text->text(), world.human->PlayerName);
    // The human holds label 0, so bot i has label i + 1, while the arrows have no such offset and
    // bot i has arrow i.
    for (size_t i = 0; i < bots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hud.NameLabels()[i + 1]->Player.Get(), bots[i].Get());
        EXPECT_EQ(hud.NameLabels()[i + 1]->text->text(), bots[i]->PlayerName);
        EXPECT_EQ(hud.DirectionGuides()[i]->target.Get(), bots[i].Get());
        EXPECT_EQ(hud.DirectionGuides()[i]->nameText->text(), "\u25B2\n" + bots[i]->PlayerName);
        EXPECT_FLOAT_EQ(hud.DirectionGuides()[i]->nameText->color().a, 1) << "an opaque colour";
    }
}

TEST(InGameUILabelsTest, ARebuildForMorePlayersKeepsTheOldLabelsInactiveAndLabelsEveryPlayerOfTheNextMatch) {
    InGameWorld world(true, 2);
    InGameUI& hud = *world.hud;
    // A copy of the reference, not a reference into the list, because the rebuild replaces the
    // list's contents.
    const engine::Ref<NameAnchor> old = hud.NameLabels()[0];
    InGameWorld::Tune("enable_level_setting", true);
    world.rules->CheckRankEnemyNum(false);  // the level layout's ten bots; the match rules rebuild the HUD
    ASSERT_EQ(hud.NameLabels().size(), static_cast<size_t>(GameRuleController::LevelSettingEnemyNum + 1));
    EXPECT_EQ(hud.DirectionGuides().size(), static_cast<size_t>(GameRuleController::LevelSettingEnemyNum));
    // The reference must still resolve after the rebuild, which shows that the old label was
    // switched off and not destroyed.
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->gameObject().activeSelf());

    InGameWorld::ToCountDown();
    world.Steps(1);
    const auto bots = world.rules->ActiveEnemies();
    ASSERT_EQ(bots.size(), static_cast<size_t>(GameRuleController::LevelSettingEnemyNum));
    // Checking the last entries is enough to show that the binding covers the enlarged lists to
    // their end, not just the former two bots.
    EXPECT_EQ(hud.NameLabels().back()->Player.Get(), bots.back().Get());
    EXPECT_EQ(hud.DirectionGuides().back()->target.Get(), bots.back().Get());
}

// Without match rules there is the human alone: one label, no arrow, and the match goes on.
TEST(InGameUILabelsTest, WithoutMatchRulesOnlyTheHumanIsLabelled) {
    InGameWorld world;
    InGameUI& hud = *world.hud;
    ASSERT_EQ(hud.NameLabels().size(), 1u);
    EXPECT_TRUE(hud.DirectionGuides().empty());
    InGameWorld::ToGame();
    // Labels are bound a frame after the countdown starts, so a few steps must pass before the
    // human's label is checked.
    world.Steps(2);
    EXPECT_EQ(hud.NameLabels()[0]->Player.Get(), world.human);
    // A rebuild without match rules must again count the human alone, rather than adding a label
    // to the existing one.
    hud.ResetUI();
    EXPECT_EQ(hud.NameLabels().size(), 1u);
}

}  // namespace
