#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Conditions {

// A predicate the ad service asks before it shows an ad for a placement key. Conditions keep no changing state:
// every evaluation reads the current values.
class Condition {
  public:
    virtual ~Condition() = default;
    virtual bool IsSatisfied() const = 0;
    virtual std::string ToString() const;
};

using ConditionPtr = std::shared_ptr<const Condition>;

class SatisfiedCondition final : public Condition {
  public:
    bool IsSatisfied() const override { return true; }
    std::string ToString() const override { return "SatisfiedCondition"; }
};

class NonSatisfiedCondition final : public Condition {
  public:
    bool IsSatisfied() const override { return false; }
    std::string ToString() const override { return "NonSatisfiedCondition"; }
};

// Satisfied when every inner condition is (an empty list is); stops at the first that is not.
class AllCondition final : public Condition {
  public:
    // Absent entries are dropped.
    explicit AllCondition(std::vector<ConditionPtr> conditions);
    bool IsSatisfied() const override;
    std::string ToString() const override;

  private:
    std::vector<ConditionPtr> conditions;
};

// Satisfied when some inner condition is (an empty list is not); stops at the first that is.
class AnyCondition final : public Condition {
  public:
    explicit AnyCondition(std::vector<ConditionPtr> conditions);
    bool IsSatisfied() const override;
    std::string ToString() const override;

  private:
    std::vector<ConditionPtr> conditions;
};

// The inner condition's opposite; an absent inner condition counts as always satisfied, so this never is.
class NotCondition final : public Condition {
  public:
    explicit NotCondition(ConditionPtr condition);
    bool IsSatisfied() const override { return !condition->IsSatisfied(); }
    std::string ToString() const override;

  private:
    ConditionPtr condition;
};

// Satisfied at random with the rate (clamped to [0, 1]), drawn from the program's seeded random source.
class ProbabilityCondition final : public Condition {
  public:
    explicit ProbabilityCondition(float rate);
    bool IsSatisfied() const override;
    std::string ToString() const override;
    float Rate() const { return rate; }

  private:
    float rate;
};

// The caller's own predicate.
class WrappedCondition final : public Condition {
  public:
    explicit WrappedCondition(std::function<bool()> func) : func(std::move(func)) {}
    bool IsSatisfied() const override { return func && func(); }

  private:
    std::function<bool()> func;
};

}  // namespace Corvane::Conditions
