/*
 * Supplies the measured side of the play-count conditions, read from the user data and the ad
 * manager at each evaluation, and the text form they share.
 */
#include "services/ads/conditions/count_condition.h"

#include "engine/log/format.h"
#include "framework/user/user_data_manager.h"
#include "services/ads/ad_manager.h"

namespace Corvane::Conditions {

std::string CountCondition::ToString() const {
    return engine::Format("[{0}{1}{2}]", "CountCondition", Calculator::ToMarkString(compare), count);
}

int32_t PlayCountFromInstallCondition::Measure() const {
    return User::UserDataManager::Instance().GetTotalGames();
}

int32_t PlayCountFromOpenCondition::Measure() const {
    return User::UserDataManager::Instance().GetCurrentGames();
}

// Subtracts the total stored at the last interstitial from the current one: 12 plays now and 9
// then give 3.
int32_t PlayCountFromLastInterstitialAdCondition::Measure() const {
    return User::UserDataManager::Instance().GetTotalGames() -
           Ads::AdManager::Instance().GetTotalGamesOnLastInterstitial();
}

}  // namespace Corvane::Conditions
