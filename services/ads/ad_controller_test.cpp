#include "services/ads/ad_controller.h"

#include <gtest/gtest.h>

#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "services/ads/ad_test_support.h"

namespace {

using Corvane::Ads::AdManager;
using Error = AdManager::Error;
using engine::TimeSpan;

class AdControllerTest : public Corvane::Ads::testing::AdTest {
  protected:
    AdControllerTest() {
        StateManager::ResetForTests();
        ScoreManager::ResetForTests();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        engine::GameObject::Create("AdController").AddComponent<AdController>();
    }
    ~AdControllerTest() override {
        StateManager::ResetForTests();
        ScoreManager::ResetForTests();
    }

    AdController& Ads() { return AdController::Instance(); }
    AdManager& Service() { return AdManager::Instance(); }

    void StartAndFill() {
        StartAds();
        ASSERT_TRUE(
            StepUntil([this] { return Service().IsInterstitialLoaded() && Service().IsRewardBasedVideoLoaded(); }, 12));
    }
    // An interstitial shown and closed through the service, now on the wall clock.
    void CloseAnInterstitial() {
        bool closed = false;
        ASSERT_TRUE(StepUntil([this] { return Service().IsInterstitialLoaded(); }, 11));
        Service().ShowInterstitialWithKey("elsewhere", [&] { closed = true; });
        ASSERT_TRUE(StepUntil([&] { return closed; }, 2));
    }
    void PayAReward() {
        bool paid = false;
        ASSERT_TRUE(StepUntil([this] { return Service().IsRewardBasedVideoLoaded(); }, 11));
        Service().ShowRewardBasedVideoWithKey("elsewhere", [&](const Corvane::Ads::AdReward&) { paid = true; });
        ASSERT_TRUE(StepUntil([&] { return paid; }, 2));
    }
    int Requests(const char* key) {
        int n = 0;
        for (const auto& e : events->received) {
            if ((e.name == "ad_interstitial_start" || e.name == "ad_reward_start" ||
                 e.name == "ad_interstitial_notloaded") &&
                std::get<std::string>(e.values[0]) == key) {
                ++n;
            }
        }
        return n;
    }
};

TEST_F(AdControllerTest, TheGameEndInterstitialIsPacedByKnockOutsMatchLengthAndBothAdClocks) {
    struct Case {
        const char* name;
        int knockOuts;
        int matchSeconds;
        double secondsSinceInterstitial;  // < 0: none in this run
        double secondsSinceReward;        // < 0: none in this run
        bool shown;
    };
    const Case cases[] = {
        {"no knock-out, 29 s", 0, 29, -1, -1, false},         {"no knock-out, 30 s", 0, 30, -1, -1, true},
        {"a knock-out in a short match", 1, 5, -1, -1, true}, {"29 s after an interstitial", 1, 60, 29, -1, false},
        {"30 s after an interstitial", 1, 60, 30, -1, true},  {"29 s after a paid reward", 1, 60, -1, 29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Corvane::SettingsObjects::ResetAll();
        ScoreManager::ResetForTests();
        engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        StartAndFill();
        if (c.secondsSinceInterstitial >= 0) {
            CloseAnInterstitial();
            clock.Advance(TimeSpan::FromSeconds(c.secondsSinceInterstitial));
        }
        if (c.secondsSinceReward >= 0) {
            PayAReward();
            clock.Advance(TimeSpan::FromSeconds(c.secondsSinceReward));
        }
        ASSERT_TRUE(StepUntil([this] { return Service().IsInterstitialLoaded(); }, 11));
        for (int i = 0; i < c.knockOuts; ++i)
            ScoreManager::Instance().OnKillPlayer();
        Ads().SetGameTimeSec(c.matchSeconds);
        events->received.clear();
        int continued = 0;
        Ads().ShowIntersticialWhenGameEnd([&] { ++continued; });
        EXPECT_EQ(Ads().ShouldShowIntersticialWhenGameEnd(), c.shown);
        EXPECT_EQ(Requests("ad_of_continue"), c.shown ? 1 : 0);
        StepSeconds(1.2f);
        EXPECT_EQ(continued, 1);
    }
}

TEST_F(AdControllerTest, TheHalftimeInterstitialIgnoresRewardsAndItsContinuationRunsOnceOnAnyError) {
    StartAndFill();
    PayAReward();
    int continued = 0;
    Ads().ShowIntersticialWhenHalftime([&] { ++continued; });
    EXPECT_EQ(Requests("ad_of_halftime"), 1);
    StepSeconds(1.2f);
    EXPECT_EQ(continued, 1);
    // Nothing is loaded right after that show: the request fails with NotLoadedYet and still continues once.
    clock.Advance(TimeSpan::FromSeconds(30));
    Ads().ShowIntersticialWhenHalftime([&] { ++continued; });
    EXPECT_EQ(continued, 2);
    EXPECT_EQ(events->Count("ad_interstitial_notloaded"), 1);
}

TEST_F(AdControllerTest, WithRewardInterstitialsOnTheTournamentRestartShowsTheLifeSaverInterstitial) {
    SetTuningValue(SettingManager::Instance(), "enable_reward_interstitial", true);
    StartAndFill();
    bool succeeded = false;
    Ads().ShowRewardWhenRestartTournament([&] { succeeded = true; }, [] { FAIL(); });
    EXPECT_EQ(Requests("restart_lifesaver"), 1);
    EXPECT_EQ(Requests("restart_tournament"), 0);
    ASSERT_TRUE(StepUntil([&] { return succeeded; }, 2));
    EXPECT_TRUE(Ads().ShowReward);
}

TEST_F(AdControllerTest, ARewardedPlacementEndsInExactlyOneActionAndOnlySomeMarkTheReward) {
    struct Case {
        const char* name;
        std::function<void(AdController&, AdController::Action, AdController::ErrorAction)> show;
        bool marks;
    };
    const Case cases[] = {
        {"double_exp",
         [](AdController& a, AdController::Action s, AdController::ErrorAction f) {
             a.ShowRewardWhenDoubleExp(s, [f] { f(Error::None); });
         },
         true},
        {"bigger_halftime",
         [](AdController& a, AdController::Action s, AdController::ErrorAction f) {
             a.ShowRewardWhenBiggerAtHalftime(s, [f] { f(Error::None); });
         },
         false},
        {"instant_lifesaver",
         [](AdController& a, AdController::Action s, AdController::ErrorAction f) {
             a.ShowRewardWhenInstantLifeSaver(s, [f] { f(Error::None); });
         },
         false},
        {"get_lottery",
         [](AdController& a, AdController::Action s, AdController::ErrorAction f) { a.ShowRewardGetLottery(s, f); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Corvane::SettingsObjects::ResetAll();
        Ads().ShowReward = false;
        StartAndFill();
        int successes = 0;
        int failures = 0;
        c.show(
            Ads(), [&] { ++successes; }, [&](Error) { ++failures; });
        StepSeconds(1.2f);
        EXPECT_EQ(Requests(c.name), 1);
        EXPECT_EQ(successes + failures, 1);
        EXPECT_EQ(successes, 1);
        EXPECT_EQ(Ads().ShowReward, c.marks);
    }
    // Not loaded: the placement that takes the error gets it.
    std::optional<Error> error;
    Ads().ShowRewardSkipMission([] { FAIL(); }, [&](Error e) { error = e; });
    EXPECT_EQ(error, Error::NotLoadedYet);
}

TEST_F(AdControllerTest, AfterASuccessfulSpinAdTheRouletteCancelInterstitialIsSkippedForTheRun) {
    StartAndFill();
    bool spun = false;
    Ads().ShowRewardBeforeSpineRoulette([&] { spun = true; }, [] {});
    ASSERT_TRUE(StepUntil([&] { return spun; }, 2));
    ASSERT_TRUE(StepUntil([this] { return Service().IsInterstitialLoaded(); }, 11));
    int continued = 0;
    Ads().ShowInterstisialWhenCancelRewardInRoulette([&] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(Requests("ad_of_cancel_reward_roulette"), 0);
    EXPECT_EQ(Ads().IsRewardBasedVideoLoaded(), Service().IsRewardBasedVideoLoaded());
}

}  // namespace
