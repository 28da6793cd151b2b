#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/time/date_time.h"

namespace sdk {

// The device's local-notifications service. A desktop shows none: this records what would have been scheduled,
// hidden and cancelled (in the call log), keeps the pending schedule for tests, and answers from the
// "notifications" section of sdk.json ("allowed": whether the user allows notifications; "init_seconds": how long
// initialisation takes). Main thread only.
class LocalNotifications {
  public:
    struct InitOptions {
        bool handleReceivedNotifications = true;
        int32_t firstId = 0;
        bool incrementalIds = false;
    };

    struct Notification {
        engine::DateTime when;
        std::string title;
        std::string text;
        int32_t id = 0;
        int32_t badge = -1;
    };

    static bool IsInitialized();
    // Runs on the main thread when initialisation completes; a listener added later waits for no other.
    static void AddInitializedListener(std::function<void()> listener);
    // Starts initialising once; later calls are recorded and change nothing.
    static void Initialize(const InitOptions& options);
    static bool AreNotificationsAllowed();

    // A notification at a local date and time, without user data, profile or buttons. An id already scheduled is
    // replaced.
    static void ScheduleLocalNotification(engine::DateTime when, const std::string& title, const std::string& text,
                                          int32_t id, int32_t badge);
    static void HideNotification(int32_t id);
    static void CancelNotification(int32_t id);
    static void EnablePushNotifications();

    // What is scheduled and not cancelled, by id.
    static std::vector<Notification> Pending();
};

}  // namespace sdk
