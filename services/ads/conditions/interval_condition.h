#pragma once

#include <string>

#include "engine/time/time_span.h"
#include "framework/core/calculator.h"
#include "framework/core/game_time_span.h"
#include "services/ads/conditions/condition.h"

namespace Corvane::Conditions {

// Compares a time passed since some event, measured at each evaluation, with a span: measured `compare` span.
class IntervalCondition : public Condition {
  public:
    IntervalCondition(GameTimeSpan span, Calculator::CompareOperation compare) : span(span), compare(compare) {}
    bool IsSatisfied() const override;
    std::string ToString() const override;

  protected:
    virtual engine::TimeSpan Measure() const = 0;

    GameTimeSpan span = GameTimeSpan::Zero;
    Calculator::CompareOperation compare = Calculator::CompareOperation::LessThanOrEqualTo;
};

// Time since installation.
class IntervalFromInstallCondition final : public IntervalCondition {
  public:
    using IntervalCondition::IntervalCondition;

  protected:
    engine::TimeSpan Measure() const override;
};

// Scaled game time since the program started, compared in seconds.
class IntervalFromOpenCondition final : public IntervalCondition {
  public:
    using IntervalCondition::IntervalCondition;
    bool IsSatisfied() const override;

  protected:
    engine::TimeSpan Measure() const override;
};

// Time since the last interstitial closed (very long when none did in this process).
class IntervalFromLastInterstitialAdCondition final : public IntervalCondition {
  public:
    using IntervalCondition::IntervalCondition;

  protected:
    engine::TimeSpan Measure() const override;
};

// Time since the last rewarded ad paid its reward (very long when none did in this process).
class IntervalFromLastRewardAdSuccessCondition final : public IntervalCondition {
  public:
    using IntervalCondition::IntervalCondition;

  protected:
    engine::TimeSpan Measure() const override;
};

}  // namespace Corvane::Conditions
