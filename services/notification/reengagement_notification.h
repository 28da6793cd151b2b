#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/time/date_time.h"
#include "engine/time/time_span.h"
#include "framework/remote_config/remote_config_json.h"

namespace Corvane::Notification {

// One invitation back as authored: a body (required), a title, a badge, and when: a delay after the suspension,
// or a time of day (moved on by the delay's days), optionally repeated "interval x count" times. Its texts are
// checked once, on first use; an entry that does not check out is never scheduled.
class ReengagementNotification {
  public:
    enum class NotificationType : int32_t { Undefined = -1, Delayed = 0, Timed = 1 };

    static constexpr char RepeatSplitter = 'x';
    static constexpr int32_t MaxRepeatCount = 100;
    static constexpr std::string_view DefaultBody = "Tap to play!";

    std::string title;
    std::string body;
    int32_t badge = -1;
    std::string delay;   // a game time span: "1h", "2 days"
    std::string time;    // a time of day: "21:00", "7:30:15"
    std::string repeat;  // "1d", "1dx3"

    TUNDRIX_JSON_FIELDS(ReengagementNotification, title, body, badge, delay, time, repeat)

    // The title, or the body when no title is authored; the body then gives way to "Tap to play!".
    std::string Title() const;
    std::string Body() const;
    int32_t Badge() const { return badge; }

    NotificationType Type();
    engine::TimeSpan RepeatInterval();
    int32_t RepeatCount();
    // When it is shown for a suspension at now: now plus the delay, or the time of day on the day now plus the
    // delay falls on (the next day when that has passed); the earliest date when it has no valid time.
    engine::DateTime Schedule(engine::DateTime now);
    engine::DateTime Schedule() { return Schedule(engine::Clock::Now()); }
    // Checks out, and its time is later than now.
    bool IsValid(engine::DateTime now);
    bool IsValid() { return IsValid(engine::Clock::Now()); }

    // Checks the texts on the first call (warning on each fault) and keeps the outcome.
    bool Validate();

    std::string ToString();

    // A standard time-span text, "[d.]h:mm[:ss[.fffffff]]" or whole days, without a sign.
    static std::optional<engine::TimeSpan> ParseStandardTimeSpan(std::string_view text);

  private:
    bool ValidateBody();
    bool ValidateSchedule();
    bool ValidateRepeat();

    engine::TimeSpan _delay;
    engine::TimeSpan _time;
    engine::TimeSpan _repeatInterval;
    int32_t _repeatCount = 1;
    NotificationType _type = NotificationType::Undefined;
    bool isValid = false;
    bool isValidated = false;
};

// The list of invitations, as the remote key "reengagement" or the settings' default text carries it:
// {"notifications": [{...}, ...]}.
struct ReengagementRemoteConfig : RemoteConfig::RemoteConfigJson {
    std::optional<std::vector<ReengagementNotification>> notifications;

    // The entries valid at now, which also become the list; an absent list gives none and stays absent.
    std::vector<ReengagementNotification> GetValidNotifications(engine::DateTime now);
    std::vector<ReengagementNotification> GetValidNotifications() {
        return GetValidNotifications(engine::Clock::Now());
    }
    std::string ToString();

    friend void from_json(const engine::Json& j, ReengagementRemoteConfig& config);
};

}  // namespace Corvane::Notification
