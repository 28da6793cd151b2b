#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/json/json.h"
#include "framework/core/settings_object.h"
#include "services/notification/reengagement_notification.h"

namespace Corvane {
class ApplicationStatusDetector;
}

namespace Corvane::Notification {

// Invites the player back while away: schedules every valid entry of the list (remote key "reengagement", else
// the settings' default text) as local notifications each time the application is suspended, and hides and
// cancels them when it resumes or starts. How many the last suspension scheduled is kept in the enciphered
// preference "reengagement". Started at start-up only when its settings asset exists. Main thread only.
class ReengagementNotificationManager : public SettingsObject<ReengagementNotificationManager> {
  public:
    static constexpr std::string_view TypeName = "ReengagementNotificationManager";
    static constexpr const char* ReengagementRemoteConfigKey = "reengagement";
    // Notification ids start at IdOffset + 1.
    static constexpr int32_t IdOffset = 1000000000;

    enum class Mode : int32_t { DefaultJson = 0, RemoteConfig = 1 };

    // Authored.
    bool enablesOnInstall = false;  // start even when the platform does not report notifications as allowed
    std::string defaultReengagementRemoteConfigJson;
    bool showsDebugLog = false;  // progress lines, in development builds only
    Mode modeInDevelopmentBuild = Mode::DefaultJson;

    TUNDRIX_JSON_FIELDS(ReengagementNotificationManager, enablesOnInstall, defaultReengagementRemoteConfigJson,
                        showsDebugLog, modeInDevelopmentBuild)

    ~ReengagementNotificationManager() override;

    void Init() override;

    void LoadReengagementNotifications();
    // Takes a list in force and subscribes to suspend and resume, unless validateOnly; false when none is valid.
    bool ValidateReengagementRemoteConfig(std::optional<ReengagementRemoteConfig> config, bool validateOnly);
    void ScheduleReengagementNotifications();
    void HideAndCancelReengagementNotifications();
    // Logs what the default text holds, subscribing nothing.
    void DecodeDefaultReengagementRemoteConfigJson();

    void ShowLog(std::string_view text) const;
    template <typename... Args>
    void ShowLogFormat(std::string_view format, const Args&... args) const;

    // Starts the platform's service once; then runs when it is ready.
    void InitNotificationService(std::function<void()> then);

    const std::optional<ReengagementRemoteConfig>& ReengagementConfig() const { return reengagementConfig; }

  private:
    std::optional<ReengagementRemoteConfig> DefaultConfig() const;
    void Unsubscribe();

    std::optional<ReengagementRemoteConfig> reengagementConfig;
    engine::Ref<ApplicationStatusDetector> detector;
    std::optional<engine::Event<>::Id> suspendListener;
    std::optional<engine::Event<engine::TimeSpan>::Id> resumeListener;
    // Answers that arrive after the manager is gone (tests start fresh ones) find this expired and do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace Corvane::Notification

#include "engine/log/format.h"

template <typename... Args>
void Corvane::Notification::ReengagementNotificationManager::ShowLogFormat(std::string_view format,
                                                                           const Args&... args) const {
    ShowLog(engine::Format(format, args...));
}
