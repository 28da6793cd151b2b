/*
 * Measures the time since an event and compares it with the configured span. The base class does
 * the comparison on time spans, and the subclasses supply the measurement from the user data, the
 * engine clock or the ad manager.
 */
#include "services/ads/conditions/interval_condition.h"

#include "engine/log/format.h"
#include "engine/time/time.h"
#include "framework/user/user_data_manager.h"
#include "services/ads/ad_manager.h"

namespace Corvane::Conditions {

bool IntervalCondition::IsSatisfied() const {
    return Calculator::Calculate(Measure(), compare, span.ToTimeSpan());
}

std::string IntervalCondition::ToString() const {
    return engine::Format("[{0}{1}{2}]", "IntervalCondition", Calculator::ToMarkString(compare), span.ToString());
}

engine::TimeSpan IntervalFromInstallCondition::Measure() const {
    return User::UserDataManager::Instance().GetTimeSpanFromInstall();
}

// Replaces the base comparison with one on float seconds, so it reads the engine time directly and
// does not go through Measure.
bool IntervalFromOpenCondition::IsSatisfied() const {
    return Calculator::Calculate(static_cast<float>(engine::Time::TimeAsDouble()), compare, span.ToTotalSeconds());
}

// Still required, because the base declares Measure pure virtual and the class could not be
// instantiated without it.
engine::TimeSpan IntervalFromOpenCondition::Measure() const {
    return engine::TimeSpan::FromSeconds(engine::Time::TimeAsDouble());
}

engine::TimeSpan IntervalFromLastInterstitialAdCondition::Measure() const {
    return Ads::AdManager::Instance().GetTimeSpanFromLastInterstitial();
}

engine::TimeSpan IntervalFromLastRewardAdSuccessCondition::Measure() const {
    return Ads::AdManager::Instance().GetTimeSpanFromLastRewardSuccess();
}

}  // namespace Corvane::Conditions
