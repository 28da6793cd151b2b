/*
 * Evaluates and prints the combining conditions and the random one. All and Any strip null entries
 * as they are built, and Not swaps a null for a satisfied condition, so evaluation and printing
 * can dereference their inner conditions without a check. Printing recurses through the inner
 * conditions, so a nested tree yields one line of nested text.
 */
#include "services/ads/conditions/condition.h"

#include <algorithm>

#include "engine/log/format.h"
#include "engine/random/random.h"

namespace Corvane::Conditions {
namespace {

std::vector<ConditionPtr> WithoutAbsent(std::vector<ConditionPtr> conditions) {
    std::erase(conditions, nullptr);
    return conditions;
}

std::string Joined(const std::vector<ConditionPtr>& conditions) {
    std::string text;
    for (const auto& condition : conditions) {
        // The comma goes in front of an entry once there is text before it, so two entries A and B
        // give "A,B" with none trailing.
        text += text.empty() ? "" : ",";
        text += condition->ToString();
    }
    return text;
}

}  // namespace

std::string Condition::ToString() const {
    return "Condition";
}

AllCondition::AllCondition(std::vector<ConditionPtr> conditions) : conditions(WithoutAbsent(std::move(conditions))) {}

bool AllCondition::IsSatisfied() const {
    return std::all_of(conditions.begin(), conditions.end(), [](const ConditionPtr& c) { return c->IsSatisfied(); });
}

std::string AllCondition::ToString() const {
    return engine::Format("[{0}({1})]", "AllCondition", Joined(conditions));
}

AnyCondition::AnyCondition(std::vector<ConditionPtr> conditions) : conditions(WithoutAbsent(std::move(conditions))) {}

bool AnyCondition::IsSatisfied() const {
    return std::any_of(conditions.begin(), conditions.end(), [](const ConditionPtr& c) { return c->IsSatisfied(); });
}

std::string AnyCondition::ToString() const {
    return engine::Format("[{0}({1})]", "AnyCondition", Joined(conditions));
}

NotCondition::NotCondition(ConditionPtr condition)
    : condition(condition ? std::move(condition) : std::make_shared<SatisfiedCondition>()) {}

std::string NotCondition::ToString() const {
    return engine::Format("[{0}{1}]", "NotCondition", condition->ToString());
}

ProbabilityCondition::ProbabilityCondition(float rate) : rate(std::clamp(rate, 0.0f, 1.0f)) {}

bool ProbabilityCondition::IsSatisfied() const {
    // The zero test comes first because a draw of exactly 0 would pass 0 <= 0. It also means a
    // zero rate takes no draw and leaves the shared random sequence where it was.
    return rate != 0 && engine::Random::Value() <= rate;
}

std::string ProbabilityCondition::ToString() const {
    return engine::Format("[{0}{1}]", "ProbabilityCondition", rate);
}

}  // namespace Corvane::Conditions
