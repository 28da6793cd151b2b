#include "services/notification/reengagement_notification_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "framework/core/application_status_detector.h"
#include "framework/remote_config/remote_config_manager.h"
#include "framework/storage/player_prefs.h"
#include "sdk/local_notifications.h"

namespace Corvane::Notification {
namespace {

using IOUtility::PlayerPrefs;

bool IsDevelopmentBuild() {
    return engine::Platform::Values().isDevelopmentBuild;
}

}  // namespace

ReengagementNotificationManager::~ReengagementNotificationManager() {
    Unsubscribe();
}

void ReengagementNotificationManager::ShowLog(std::string_view text) const {
    if (showsDebugLog && IsDevelopmentBuild()) {
        engine::Log::Info(text);
    }
}

void ReengagementNotificationManager::Init() {
    if (IsInitialized()) {
        return;
    }
    SetInitialized(true);
    if (!sdk::LocalNotifications::AreNotificationsAllowed() && !enablesOnInstall) {
        return;
    }
    std::weak_ptr<int> token = alive;
    InitNotificationService([this, token] {
        if (token.expired()) {
            return;
        }
        LoadReengagementNotifications();
        HideAndCancelReengagementNotifications();
    });
}

void ReengagementNotificationManager::InitNotificationService(std::function<void()> then) {
    if (sdk::LocalNotifications::IsInitialized()) {
        if (then) {
            then();
        }
        return;
    }
    if (then) {
        sdk::LocalNotifications::AddInitializedListener(std::move(then));
    }
    sdk::LocalNotifications::Initialize({.handleReceivedNotifications = true, .firstId = 0, .incrementalIds = false});
}

std::optional<ReengagementRemoteConfig> ReengagementNotificationManager::DefaultConfig() const {
    if (defaultReengagementRemoteConfigJson.empty()) {
        return std::nullopt;
    }
    auto json = engine::ParseJson(defaultReengagementRemoteConfigJson);
    if (!json || !json->is_object()) {
        engine::Log::Warning(
            "ReengagementNotificationManager: defaultReengagementRemoteConfigJson is not a JSON object");
        return std::nullopt;
    }
    ReengagementRemoteConfig config;
    from_json(*json, config);
    config.Json = defaultReengagementRemoteConfigJson;
    return config;
}

void ReengagementNotificationManager::Unsubscribe() {
    if (auto* status = detector.Get()) {
        if (suspendListener)
            status->OnSuspend.RemoveListener(*suspendListener);
        if (resumeListener)
            status->OnResume.RemoveListener(*resumeListener);
    }
    suspendListener.reset();
    resumeListener.reset();
}

void ReengagementNotificationManager::LoadReengagementNotifications() {
    reengagementConfig.reset();
    // The resume handler goes with the suspend handler, so a second load leaves one of each.
    Unsubscribe();
    if (!IsDevelopmentBuild() || modeInDevelopmentBuild == Mode::RemoteConfig) {
        std::weak_ptr<int> token = alive;
        RemoteConfig::RemoteConfigManager::Instance().FetchAsyncAndActivateFetched([this, token](bool) {
            if (token.expired()) {
                return;
            }
            auto remote = RemoteConfig::RemoteConfigManager::Instance().GetJson<ReengagementRemoteConfig>(
                ReengagementRemoteConfigKey, ReengagementRemoteConfig{});
            std::optional<ReengagementRemoteConfig> config;
            if (!remote.ConfigKey.empty()) {
                config = std::move(remote);
            } else {
                config = DefaultConfig();
            }
            ValidateReengagementRemoteConfig(std::move(config), false);
        });
        return;
    }
    ValidateReengagementRemoteConfig(DefaultConfig(), false);
}

bool ReengagementNotificationManager::ValidateReengagementRemoteConfig(std::optional<ReengagementRemoteConfig> config,
                                                                       bool validateOnly) {
    if (!config) {
        ShowLogFormat("NO reengagement notifications.");
        return false;
    }
    const auto valid = config->GetValidNotifications();
    if (valid.empty()) {
        ShowLogFormat("NO valid reengagement notifications. The config may be wrong.");
        return false;
    }
    const std::string text = config->ToString();
    if (!validateOnly) {
        reengagementConfig = std::move(config);
        Unsubscribe();
        auto& status = ApplicationStatusDetector::Instance();
        detector = engine::Ref<ApplicationStatusDetector>(&status);
        std::weak_ptr<int> token = alive;
        suspendListener = status.OnSuspend.AddListener([this, token] {
            if (!token.expired())
                ScheduleReengagementNotifications();
        });
        resumeListener = status.OnResume.AddListener([this, token](engine::TimeSpan) {
            if (!token.expired())
                HideAndCancelReengagementNotifications();
        });
        InitNotificationService([] { sdk::LocalNotifications::EnablePushNotifications(); });
    }
    ShowLogFormat("{0} valid reengagement notifications. {1}", valid.size(), text);
    return true;
}

void ReengagementNotificationManager::ScheduleReengagementNotifications() {
    if (!reengagementConfig) {
        return;
    }
    const engine::DateTime now = engine::Clock::Now();
    int32_t total = 0;
    for (auto& entry : reengagementConfig->GetValidNotifications(now)) {
        if (!entry.IsValid(now)) {
            continue;
        }
        const engine::DateTime first = entry.Schedule(now);
        const int32_t count = entry.RepeatCount();
        const int64_t interval = entry.RepeatInterval().Ticks();
        for (int32_t i = 0; i < count; ++i) {
            int64_t offset = 0;
            engine::DateTime at;
            try {
                if (__builtin_mul_overflow(interval, static_cast<int64_t>(i), &offset)) {
                    break;
                }
                at = first + engine::TimeSpan::FromTicks(offset);
            } catch (const std::out_of_range&) {
                break;  // the later repeats would fall past the last date the calendar holds
            }
            const int64_t id = int64_t{IdOffset} + 1 + total + i;
            if (id > std::numeric_limits<int32_t>::max()) {
                break;
            }
            sdk::LocalNotifications::ScheduleLocalNotification(at, entry.Title(), entry.Body(),
                                                               static_cast<int32_t>(id), entry.Badge());
        }
        // The ids of a skipped repeat stay reserved, so the cancel that follows covers every id handed out.
        total = static_cast<int32_t>(
            std::min<int64_t>(int64_t{total} + count, std::numeric_limits<int32_t>::max() - IdOffset));
    }
    PlayerPrefs::SaveEncryptedInt(ReengagementRemoteConfigKey, total);
    ShowLogFormat("Schedule and save {0} notifications in total.", total);
}

void ReengagementNotificationManager::HideAndCancelReengagementNotifications() {
    int32_t count = PlayerPrefs::LoadEncryptedInt(ReengagementRemoteConfigKey, -1);
    // Ids stay within what the platform's int ids hold.
    count = std::min(count, std::numeric_limits<int32_t>::max() - IdOffset);
    for (int32_t id = IdOffset + 1; count > 0 && id <= IdOffset + count; ++id) {
        sdk::LocalNotifications::HideNotification(id);
        sdk::LocalNotifications::CancelNotification(id);
    }
    PlayerPrefs::DeleteEncryptedKey(ReengagementRemoteConfigKey);
}

void ReengagementNotificationManager::DecodeDefaultReengagementRemoteConfigJson() {
    ValidateReengagementRemoteConfig(DefaultConfig(), true);
}

}  // namespace Corvane::Notification
