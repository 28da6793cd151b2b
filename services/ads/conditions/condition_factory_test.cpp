/*
 * Exercises the conditions through the factory: how the combinators treat null and empty input,
 * where they stop, how random draws repeat under one seed, and how counts and intervals move as
 * plays and time are added. The count and interval tests build their conditions first and change
 * the state afterwards, which shows that each evaluation measures afresh. The last test pins the
 * exact text forms.
 */
#include "services/ads/conditions/condition_factory.h"

#include <gtest/gtest.h>

#include "engine/random/random.h"
#include "framework/user/user_data_manager.h"
#include "services/ads/ad_test_support.h"

namespace Corvane::Conditions {
namespace {

using F = ConditionFactory;
using Compare = Calculator::CompareOperation;

// The base fixture supplies the StepSeconds call and the clock that the interval test moves.
class ConditionTest : public Ads::testing::AdTest {};

TEST_F(ConditionTest, CombinatorsDropAbsentConditionsAndTreatEmptyListsAsAllDoesAndAnyDoesNot) {
    struct Case {
        const char* name;
        ConditionPtr condition;
        bool satisfied;
    };
    const Case cases[] = {
        {"All()", F::All({}), true},
        {"All(absent, absent)", F::All({nullptr, nullptr}), true},
        {"All(satisfied, not)", F::All({F::Satisfied(), F::NonSatisfied()}), false},
        {"Any()", F::Any({}), false},
        {"Any(absent)", F::Any({nullptr}), false},
        {"Any(not, satisfied)", F::Any({F::NonSatisfied(), F::Satisfied()}), true},
        {"Not(absent)", F::Not(nullptr), false},
        {"Not(not)", F::Not(F::NonSatisfied()), true},
        {"Wrapped(true)", F::Wrapped([] { return true; }), true},
    };
    for (const Case& c : cases) {
        // The row's name is streamed so that a failure tells which combination broke.
        EXPECT_EQ(c.condition->IsSatisfied(), c.satisfied) << c.name;
    }
}

TEST_F(ConditionTest, AllStopsAtTheFirstUnsatisfiedAndAnyAtTheFirstSatisfied) {
    int asked = 0;
    // Counts its own evaluations and returns true. Had All or Any gone past its first entry, asked
    // would no longer be 0.
    auto counted = F::Wrapped([&asked] { return ++asked, true; });
    EXPECT_FALSE(F::All({F::NonSatisfied(), counted})->IsSatisfied());
    EXPECT_TRUE(F::Any({F::Satisfied(), counted})->IsSatisfied());
    EXPECT_EQ(asked, 0);
}

TEST_F(ConditionTest, ProbabilityIsClampedAndDrawnFromTheSeededRandomSource) {
    struct Case {
        float rate;
        int lowest;  // satisfied draws out of 400
        int highest;
    };
    // A rate of 0.25 over 400 draws averages 100, and the band of 70 to 130 leaves roughly three
    // and a half standard deviations on either side. The out-of-range rates must behave exactly
    // like 0 and 1.
    for (const Case c :
         {Case{-0.5f, 0, 0}, Case{0, 0, 0}, Case{0.25f, 70, 130}, Case{1, 400, 400}, Case{1.5f, 400, 400}}) {
        auto condition = F::Probability(c.rate);
        // Seeding before each series makes the draws independent of the cases before it and
        // repeatable from run to run.
        engine::Random::InitState(7);
        std::vector<bool> draws;
        for (int i = 0; i < 400; ++i)
            draws.push_back(condition->IsSatisfied());
        const int satisfied = static_cast<int>(std::count(draws.begin(), draws.end(), true));
        EXPECT_GE(satisfied, c.lowest) << c.rate;
        EXPECT_LE(satisfied, c.highest) << c.rate;
        engine::Random::InitState(7);
        // Compares draw by draw, since equal totals could hide a different order; the assertion
        // ends the test at the first mismatch.
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ(condition->IsSatisfied(), draws[i]) << "the same seed, the same draws";
    }
}

TEST_F(ConditionTest, PlayCountsCompareThePlaysWithTheThresholdAtMostByDefault) {
    auto& user = User::UserDataManager::Instance();
    auto atMostThree = F::PlayCountFromInstall(3);
    auto moreThanOneThisRun = F::PlayCountFromOpen(1, Compare::Greater);
    auto sinceInterstitial = F::PlayCountFromLastInterstitialAd(2, Compare::GreaterThanOrEqualTo);
    std::vector<std::tuple<bool, bool, bool>> seen;
    for (int plays = 0; plays <= 4; ++plays) {
        // Recorded before the increment, so the row at index n describes the state after n plays.
        seen.emplace_back(atMostThree->IsSatisfied(), moreThanOneThisRun->IsSatisfied(),
                          sinceInterstitial->IsSatisfied());
        user.IncrementGamePlayCount(false, 1);
    }
    // At-most-three turns false only at 4 plays, more-than-one turns true at 2, and at-least-two
    // since the last interstitial also turns true at 2, as no interstitial has closed and the
    // count starts from 0.
    const std::vector<std::tuple<bool, bool, bool>> expected = {
        {true, false, false}, {true, false, false}, {true, true, true}, {true, true, true}, {false, true, true}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ConditionTest, IntervalsMeasureGameTimeSinceOpeningAndWallTimeSinceInstall) {
    auto twoSecondsIn = F::IntervalFromOpen(2, Compare::GreaterThanOrEqualTo);
    auto firstDay = F::IntervalFromInstall(GameTimeSpan::CreateFromTotalDays(1), Compare::Less);
    User::UserDataManager::Instance();  // the install is now
    EXPECT_FALSE(twoSecondsIn->IsSatisfied());
    StepSeconds(2.05f);
    EXPECT_TRUE(twoSecondsIn->IsSatisfied());
    EXPECT_TRUE(firstDay->IsSatisfied());
    // The comparison is a strict Less, so a full day since the install already fails it.
    clock.Advance(engine::TimeSpan::FromHours(24));
    EXPECT_FALSE(firstDay->IsSatisfied());
}

TEST_F(ConditionTest, TheDefaultInterstitialConditionIsSatisfiedBeforeAnyAdOfTheProcess) {
    EXPECT_TRUE(DefaultConditionFactory::CreateDefaultConditionToShowInterstitalAds()->IsSatisfied());
    // With no interstitial closed in the process, the reported span has to exceed even a year,
    // which is why the default condition lets the first ad through.
    EXPECT_TRUE(F::IntervalFromLastInterstitialAd(GameTimeSpan::OneYear, Compare::Greater)->IsSatisfied());
}

TEST_F(ConditionTest, TextFormsNameTheConditionItsComparisonAndThreshold) {
    // The text carries the shared base name, so counts from install and from opening look alike
    // here and differ only in comparison and threshold.
    EXPECT_EQ(F::PlayCountFromInstall(3)->ToString(), "[CountCondition<=3]");
    EXPECT_EQ(F::All({F::PlayCountFromOpen(2, Compare::Greater), F::Probability(0.5f)})->ToString(),
              "[AllCondition([CountCondition>2],[ProbabilityCondition0.5])]");
    // No comparison is passed, so the text shows the default as <=.
    EXPECT_EQ(F::Not(F::IntervalFromOpen(GameTimeSpan::CreateFromTotalHours(2)))->ToString(),
              "[NotCondition[IntervalCondition<=2Hours]]");
}

}  // namespace
}  // namespace Corvane::Conditions
