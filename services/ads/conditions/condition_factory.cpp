/*
 * Wraps each condition class in a shared pointer to const, so callers combine conditions without
 * naming the concrete types. The overloads that take seconds convert them to a GameTimeSpan and
 * hand over to the span overload, which leaves one place that builds each interval condition. The
 * default interstitial condition is put together from these same functions.
 */
#include "services/ads/conditions/condition_factory.h"

#include "services/ads/conditions/count_condition.h"
#include "services/ads/conditions/interval_condition.h"

namespace Corvane::Conditions {

ConditionPtr ConditionFactory::Satisfied() {
    return std::make_shared<SatisfiedCondition>();
}

ConditionPtr ConditionFactory::NonSatisfied() {
    return std::make_shared<NonSatisfiedCondition>();
}

ConditionPtr ConditionFactory::All(std::initializer_list<ConditionPtr> conditions) {
    // The elements of an initializer list are const, so the pointers are copied into the vector,
    // and the combined condition shares ownership of its parts with the caller.
    return std::make_shared<AllCondition>(std::vector<ConditionPtr>(conditions));
}

ConditionPtr ConditionFactory::Any(std::initializer_list<ConditionPtr> conditions) {
    return std::make_shared<AnyCondition>(std::vector<ConditionPtr>(conditions));
}

// Accepts null, which yields a condition that is never satisfied.
ConditionPtr ConditionFactory::Not(ConditionPtr condition) {
    return std::make_shared<NotCondition>(std::move(condition));
}

ConditionPtr ConditionFactory::Probability(float rate) {
    return std::make_shared<ProbabilityCondition>(rate);
}

// An empty function is accepted too and evaluates to false. Whatever the callable captures by
// reference must outlive the condition.
ConditionPtr ConditionFactory::Wrapped(std::function<bool()> e) {
    return std::make_shared<WrappedCondition>(std::move(e));
}

// The measured count stands on the left of the comparison: with 3 and GreaterThanOrEqualTo the
// condition holds from the third play on, while the default holds up to and including the third.
ConditionPtr ConditionFactory::PlayCountFromInstall(int32_t count, Compare compare) {
    return std::make_shared<PlayCountFromInstallCondition>(count, compare);
}

ConditionPtr ConditionFactory::PlayCountFromOpen(int32_t count, Compare compare) {
    return std::make_shared<PlayCountFromOpenCondition>(count, compare);
}

ConditionPtr ConditionFactory::PlayCountFromLastInterstitialAd(int32_t count, Compare compare) {
    return std::make_shared<PlayCountFromLastInterstitialAdCondition>(count, compare);
}

ConditionPtr ConditionFactory::IntervalFromInstall(GameTimeSpan span, Compare compare) {
    return std::make_shared<IntervalFromInstallCondition>(span, compare);
}

ConditionPtr ConditionFactory::IntervalFromInstall(float seconds, Compare compare) {
    return IntervalFromInstall(GameTimeSpan::CreateFromTotalSeconds(seconds), compare);
}

ConditionPtr ConditionFactory::IntervalFromOpen(GameTimeSpan span, Compare compare) {
    return std::make_shared<IntervalFromOpenCondition>(span, compare);
}

ConditionPtr ConditionFactory::IntervalFromOpen(float seconds, Compare compare) {
    return IntervalFromOpen(GameTimeSpan::CreateFromTotalSeconds(seconds), compare);
}

// With the default comparison this means "closed at most this long ago". A waiting time between
// ads has to pass GreaterThanOrEqualTo.
ConditionPtr ConditionFactory::IntervalFromLastInterstitialAd(GameTimeSpan span, Compare compare) {
    return std::make_shared<IntervalFromLastInterstitialAdCondition>(span, compare);
}

ConditionPtr ConditionFactory::IntervalFromLastInterstitialAd(float seconds, Compare compare) {
    return IntervalFromLastInterstitialAd(GameTimeSpan::CreateFromTotalSeconds(seconds), compare);
}

ConditionPtr ConditionFactory::IntervalFromLastRewardAdSuccess(GameTimeSpan span, Compare compare) {
    return std::make_shared<IntervalFromLastRewardAdSuccessCondition>(span, compare);
}

ConditionPtr ConditionFactory::IntervalFromLastRewardAdSuccess(float seconds, Compare compare) {
    return IntervalFromLastRewardAdSuccess(GameTimeSpan::CreateFromTotalSeconds(seconds), compare);
}

ConditionPtr DefaultConditionFactory::CreateDefaultConditionToShowInterstitalAds() {
    using F = ConditionFactory;
    // Both waits must be over, and the comparison is spelled out because the default would invert
    // them. With an interstitial closed 12 seconds ago and a reward paid 4 seconds ago, 12 >= 10
    // holds but 4 >= 10 does not, so the ad waits about 6 seconds more.
    return F::All({F::IntervalFromLastInterstitialAd(IntervalSeconds, F::Compare::GreaterThanOrEqualTo),
                   F::IntervalFromLastRewardAdSuccess(IntervalSeconds, F::Compare::GreaterThanOrEqualTo)});
}

}  // namespace Corvane::Conditions
