#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "framework/core/calculator.h"
#include "framework/core/game_time_span.h"
#include "services/ads/conditions/condition.h"

namespace Corvane::Conditions {

// Builds show conditions; every call makes a new one. A comparison left out is LessThanOrEqualTo: "at most".
class ConditionFactory {
  public:
    using Compare = Calculator::CompareOperation;
    static constexpr Compare DefaultCompare = Compare::LessThanOrEqualTo;

    static ConditionPtr Satisfied();
    static ConditionPtr NonSatisfied();
    static ConditionPtr All(std::initializer_list<ConditionPtr> conditions);
    static ConditionPtr Any(std::initializer_list<ConditionPtr> conditions);
    static ConditionPtr Not(ConditionPtr condition);
    static ConditionPtr Probability(float rate);
    static ConditionPtr Wrapped(std::function<bool()> e);

    static ConditionPtr PlayCountFromInstall(int32_t count, Compare compare = DefaultCompare);
    static ConditionPtr PlayCountFromOpen(int32_t count, Compare compare = DefaultCompare);
    static ConditionPtr PlayCountFromLastInterstitialAd(int32_t count, Compare compare = DefaultCompare);

    static ConditionPtr IntervalFromInstall(GameTimeSpan span, Compare compare = DefaultCompare);
    static ConditionPtr IntervalFromInstall(float seconds, Compare compare = DefaultCompare);
    static ConditionPtr IntervalFromOpen(GameTimeSpan span, Compare compare = DefaultCompare);
    static ConditionPtr IntervalFromOpen(float seconds, Compare compare = DefaultCompare);
    static ConditionPtr IntervalFromLastInterstitialAd(GameTimeSpan span, Compare compare = DefaultCompare);
    static ConditionPtr IntervalFromLastInterstitialAd(float seconds, Compare compare = DefaultCompare);
    static ConditionPtr IntervalFromLastRewardAdSuccess(GameTimeSpan span, Compare compare = DefaultCompare);
    static ConditionPtr IntervalFromLastRewardAdSuccess(float seconds, Compare compare = DefaultCompare);
};

// The condition the ad service installs for its default interstitial key.
class DefaultConditionFactory {
  public:
    // Seconds that must pass after an interstitial closes, and after a rewarded ad pays, before the next
    // interstitial.
    static constexpr float IntervalSeconds = 10;

    static ConditionPtr CreateDefaultConditionToShowInterstitalAds();
};

}  // namespace Corvane::Conditions
