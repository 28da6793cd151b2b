#pragma once

#include <cstdint>
#include <string>

#include "framework/core/calculator.h"
#include "services/ads/conditions/condition.h"

namespace Corvane::Conditions {

// Compares a count of plays, measured at each evaluation, with a threshold: measured `compare` count.
class CountCondition : public Condition {
  public:
    CountCondition(int32_t count, Calculator::CompareOperation compare) : count(count), compare(compare) {}
    bool IsSatisfied() const override { return Calculator::Calculate(Measure(), compare, count); }
    std::string ToString() const override;

  protected:
    virtual int32_t Measure() const = 0;

    int32_t count = 0;
    Calculator::CompareOperation compare = Calculator::CompareOperation::LessThanOrEqualTo;
};

// The player's plays since installation.
class PlayCountFromInstallCondition final : public CountCondition {
  public:
    using CountCondition::CountCondition;

  protected:
    int32_t Measure() const override;
};

// The plays since the application opened.
class PlayCountFromOpenCondition final : public CountCondition {
  public:
    using CountCondition::CountCondition;

  protected:
    int32_t Measure() const override;
};

// The plays since the last interstitial closed.
class PlayCountFromLastInterstitialAdCondition final : public CountCondition {
  public:
    using CountCondition::CountCondition;

  protected:
    int32_t Measure() const override;
};

}  // namespace Corvane::Conditions
