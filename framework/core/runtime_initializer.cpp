#include "framework/core/runtime_initializer.h"

#include <clocale>
#include <locale>

#include "framework/core/main_thread_action_container.h"
#include "framework/user/achievement_manager.h"
#include "framework/user/user_data_manager.h"
#include "services/analytics/adjust_event_manager.h"
#include "services/consent/consent_manager.h"
#include "services/cross_promotion/cross_promotion_ad_manager.h"
#include "services/notification/reengagement_notification_manager.h"

namespace Corvane {

void RuntimeInitializer::InitializeBeforeSceneLoad() {
    // Every number and date is written and read in the invariant culture from here on.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");

    // Worker-thread answers reach the game through the queue, so it must exist before any service can start one.
    MainThreadActionContainer::Instance();

    // The services join here, in this order, as they are built: consent (which starts the ads, the analytics and
    // the remote-configuration fetch), re-engagement notifications and cross-promotion when their settings exist,
    // the asset-based achievements, the attribution milestones, and last the login.

    // Loading the consent settings runs the consent flow: the ad service's settings (starting its load routine),
    // the region and consent, the dialog where needed, then the ads, the analytics and the fetch.
    Consent::ConsentManager::Instance();

    // Optional: without its settings asset no notification work is done in this run.
    if (SettingsObject<Notification::ReengagementNotificationManager>::Exists()) {
        Notification::ReengagementNotificationManager::Instance().Init();
    }

    if (CrossPromotion::CrossPromotionAdManager::Exists()) {
        CrossPromotion::CrossPromotionAdManager::Instance();
    }

    // Loads the unlocked keys and unlocks what the stored player records already satisfy.
    User::AchievementManager::Instance().Init();

    // Loads the sent milestones, sends the one of the days since install, and follows resumes and interstitials.
    Analytics::AdjustEventManager::Instance().Init();

    SetIsNewLogin(User::UserDataManager::Instance().Login());
}

}  // namespace Corvane
