#include "framework/core/runtime_initializer.h"

#include <gtest/gtest.h>

#include "framework/storage/player_prefs.h"
#include "framework/user/achievement_manager.h"
#include "framework/user/user_data_manager.h"
#include "services/analytics/adjust_event_manager.h"
#include "services/analytics/analytics_test_support.h"
#include "services/notification/reengagement_notification_manager.h"

namespace Corvane {
namespace {

using IOUtility::PlayerPrefs;

class RuntimeInitializerTest : public Analytics::testing::AnalyticsTest {
  protected:
    RuntimeInitializerTest() {
        UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
                   "remote_config": {"fetch_seconds": 0, "answer_thread": "main"},
                   "notifications": {"allowed": true, "init_seconds": 0}})");
    }
};

TEST_F(RuntimeInitializerTest, StartUpUnlocksWhatTheStoredRecordsMeetAndStartsTheNotifications) {
    // An earlier run that played ten games and then ended.
    User::UserDataManager::Instance().IncrementGamePlayCount(false, 10);
    PlayerPrefs::DeleteEncryptedKey(User::AchievementManager::AchievementDataKey);
    SettingsObjects::ResetAll();

    RuntimeInitializer::InitializeBeforeSceneLoad();
    StepFrame();

    auto& achievements = User::AchievementManager::Instance();
    EXPECT_TRUE(achievements.IsInitialized());
    EXPECT_EQ(achievements.Data().UnlockedAchievementKeys, std::vector<std::string>{"TotalGames_GTE_10"});
    EXPECT_TRUE(PlayerPrefs::HasEncryptedKey(User::AchievementManager::AchievementDataKey));
    EXPECT_EQ(User::UserDataManager::Instance().GetTotalLoginDays(), 1);
    EXPECT_TRUE(Notification::ReengagementNotificationManager::IsLoaded());
    EXPECT_EQ(calls.Of("notifications", "Initialize").size(), 1u);
    EXPECT_TRUE(Analytics::AdjustEventManager::Instance().IsInitialized());
}

}  // namespace
}  // namespace Corvane
