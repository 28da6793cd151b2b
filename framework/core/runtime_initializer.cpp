#include "framework/core/runtime_initializer.h"

#include <clocale>
#include <locale>

#include "framework/core/application_status_detector.h"
#include "framework/core/behaviour_extensions.h"
#include "framework/core/main_thread_action_container.h"
#include "framework/remote_config/remote_config_manager.h"
#include "framework/user/achievement_manager.h"
#include "framework/user/user_data_manager.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/cross_promotion/cross_promotion_ad_manager.h"
#include "services/notification/reengagement_notification_manager.h"

namespace Corvane {
namespace {

// What the consent flow's ad-mediation check does once consent is settled: the adapter first, the ad units when the
// adapter's SDK reports itself ready.
void StartAdServiceAsConsentWould() {
    auto& ads = Ads::AdManager::Instance();
    ads.InitAdMediation();
    BehaviourExtensions::DoAfterFlagActivated(
        ApplicationStatusDetector::Instance(), [] { return Ads::AdManager::Instance().IsInitedAdMediation(); },
        [] { Ads::AdManager::Instance().InitAdUnits(); });
}

}  // namespace

void RuntimeInitializer::InitializeBeforeSceneLoad() {
    // Every number and date is written and read in the invariant culture from here on.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");

    // Worker-thread answers reach the game through the queue, so it must exist before any service can start one.
    MainThreadActionContainer::Instance();

    // The services join here, in this order, as they are built: consent (which starts the ads, the analytics and
    // the remote-configuration fetch), re-engagement notifications and cross-promotion when their settings exist,
    // the asset-based achievements, the attribution milestones, and last the login.

    // STAND-IN FOR THE CONSENT FLOW, until it is built: outside a privacy-sensitive region consent sets up the ad
    // service (adapter, then ad units once its SDK is ready), starts the analytics services with consent given and
    // then the run's remote-configuration fetch. The consent manager's initialisation replaces these calls.
    SetConsentStandInActivated(true);
    Ads::AdManager::Instance();  // touching the ad service's settings starts its load routine
    StartAdServiceAsConsentWould();
    Analytics::AnalyticsManager::Instance().Activate(true);
    auto& remoteConfig = RemoteConfig::RemoteConfigManager::Instance();
    remoteConfig.FetchAsyncAndActivateForABTest(remoteConfig.GetCacheExpiration(), true);

    // Optional: without its settings asset no notification work is done in this run.
    if (SettingsObject<Notification::ReengagementNotificationManager>::Exists()) {
        Notification::ReengagementNotificationManager::Instance().Init();
    }

    if (CrossPromotion::CrossPromotionAdManager::Exists()) {
        CrossPromotion::CrossPromotionAdManager::Instance();
    }

    // Loads the unlocked keys and unlocks what the stored player records already satisfy.
    User::AchievementManager::Instance().Init();

    SetIsNewLogin(User::UserDataManager::Instance().Login());
}

}  // namespace Corvane
