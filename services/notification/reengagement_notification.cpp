#include "services/notification/reengagement_notification.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/text/number_text.h"
#include "framework/core/game_time_span.h"

namespace Corvane::Notification {
namespace {

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Digits only, at most the given count, into value.
bool ReadDigits(std::string_view text, size_t maxDigits, int64_t& value) {
    if (text.empty() || text.size() > maxDigits ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return false;
    }
    value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return true;
}

}  // namespace

std::optional<engine::TimeSpan> ReengagementNotification::ParseStandardTimeSpan(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view rest = trimmed;
    int64_t days = 0;
    if (rest.find(':') == std::string_view::npos) {
        // Whole days alone.
        if (!ReadDigits(rest, 7, days))
            return std::nullopt;
        return engine::TimeSpan::FromDays(static_cast<double>(days));
    }
    if (const size_t dot = rest.find('.'); dot != std::string_view::npos && dot < rest.find(':')) {
        if (!ReadDigits(rest.substr(0, dot), 7, days))
            return std::nullopt;
        rest.remove_prefix(dot + 1);
    }
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        const size_t colon = rest.find(':', at);
        parts.push_back(rest.substr(at, colon == std::string_view::npos ? std::string_view::npos : colon - at));
        if (colon == std::string_view::npos)
            break;
        at = colon + 1;
    }
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int64_t hours = 0, minutes = 0, seconds = 0, fraction = 0;
    std::string_view secondsText = parts.size() == 3 ? parts[2] : std::string_view("0");
    std::string_view fractionText;
    if (const size_t dot = secondsText.find('.'); dot != std::string_view::npos) {
        fractionText = secondsText.substr(dot + 1);
        secondsText = secondsText.substr(0, dot);
        if (!ReadDigits(fractionText, 7, fraction))
            return std::nullopt;
        for (size_t i = fractionText.size(); i < 7; ++i)
            fraction *= 10;  // to ticks of 100 ns
    }
    if (!ReadDigits(parts[0], 2, hours) || !ReadDigits(parts[1], 2, minutes) || !ReadDigits(secondsText, 2, seconds) ||
        hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    const int64_t totalSeconds = ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
    return engine::TimeSpan::FromTicks(totalSeconds * engine::TimeSpan::TicksPerSecond + fraction);
}

std::string ReengagementNotification::Title() const {
    return title.empty() ? body : title;
}

std::string ReengagementNotification::Body() const {
    return title.empty() ? std::string(DefaultBody) : body;
}

ReengagementNotification::NotificationType ReengagementNotification::Type() {
    Validate();
    return _type;
}

engine::TimeSpan ReengagementNotification::RepeatInterval() {
    Validate();
    return _repeatInterval;
}

int32_t ReengagementNotification::RepeatCount() {
    Validate();
    return _repeatCount;
}

engine::DateTime ReengagementNotification::Schedule(engine::DateTime now) {
    Validate();
    try {
        switch (_type) {
            case NotificationType::Delayed:
                return now + _delay;
            case NotificationType::Timed: {
                engine::DateTime at = (now + _delay).Date() + _time;
                return at < now ? at + engine::TimeSpan::FromDays(1) : at;
            }
            case NotificationType::Undefined:
                break;
        }
    } catch (const std::out_of_range&) {
        // A delay past the last date the calendar holds: never, like an entry without a time.
    }
    return engine::DateTime::MinValue;
}

bool ReengagementNotification::IsValid(engine::DateTime now) {
    return Validate() && Schedule(now) > now;
}

bool ReengagementNotification::Validate() {
    if (!isValidated) {
        isValidated = true;
        isValid = ValidateBody() && ValidateSchedule() && ValidateRepeat();
    }
    return isValid;
}

bool ReengagementNotification::ValidateBody() {
    body = Trim(body);
    return !body.empty();
}

bool ReengagementNotification::ValidateSchedule() {
    if (!delay.empty()) {
        GameTimeSpan span;
        if (!GameTimeSpan::TryParse(delay, span) || span.ToTimeSpan() < engine::TimeSpan::Zero) {
            engine::Log::Warning("Fail to parse delay for " + delay);
            return false;
        }
        _delay = span.ToTimeSpan();
    }
    if (time.empty()) {
        _type = NotificationType::Delayed;
        return true;
    }
    if (auto parsed = ParseStandardTimeSpan(time)) {
        // A time of day: a whole number reads as days and "d.hh:mm" reaches past midnight, neither is one.
        if (*parsed >= engine::TimeSpan::Zero && *parsed < engine::TimeSpan::FromDays(1)) {
            _type = NotificationType::Timed;
            _time = *parsed;
            return true;
        }
        engine::Log::Warning("Fail to parse time for " + time + ": not a time of day within one day");
        _type = NotificationType::Undefined;
        return false;
    }
    engine::Log::Warning("Fail to parse time for " + time);
    _type = NotificationType::Undefined;
    return false;
}

bool ReengagementNotification::ValidateRepeat() {
    if (repeat.empty()) {
        _repeatCount = 1;
        return true;
    }
    const std::string lower = Lower(repeat);
    const size_t split = lower.find(RepeatSplitter);
    GameTimeSpan interval;
    if (!GameTimeSpan::TryParse(lower.substr(0, split), interval) || interval.ToTimeSpan() <= engine::TimeSpan::Zero) {
        engine::Log::Warning("Fail to parse repeat interval for " + repeat);
        return false;
    }
    _repeatInterval = interval.ToTimeSpan();
    if (split == std::string::npos) {
        _repeatCount = MaxRepeatCount;
        engine::Log::Warning(engine::Format("Repeat Count {0}(MaxRepeatCount) is not recomended", MaxRepeatCount));
        return true;
    }
    const size_t next = lower.find(RepeatSplitter, split + 1);
    const std::string countText = Trim(std::string_view(lower).substr(split + 1, next - split - 1));
    int32_t count = 0;
    if (!engine::TryParseInt(countText, count)) {
        count = 0;
    }
    if (count < 1) {
        engine::Log::Warning(engine::Format("The repeat count[{0}] is invalid", count));
        return false;
    }
    if (count > MaxRepeatCount) {
        // Each repeat is a notification of the device's own: a remote count in the millions would flood it.
        engine::Log::Warning(
            engine::Format("The repeat count[{0}] is above {1}; {1} are scheduled", count, MaxRepeatCount));
        count = MaxRepeatCount;
    }
    _repeatCount = count;
    return true;
}

std::string ReengagementNotification::ToString() {
    const NotificationType type = Type();
    const bool repeated = RepeatCount() >= 2;
    switch (type) {
        case NotificationType::Delayed:
            return repeated ? engine::Format("[Reengagement: Delayed({0} {1}) - {2}]", delay, repeat, body)
                            : engine::Format("[Reengagement: Delayed({0}) - {1}]", delay, body);
        case NotificationType::Timed:
            return repeated ? engine::Format("[Reengagement: Timed({0}+{1} {2}) - {3}]", delay, time, repeat, body)
                            : engine::Format("[Reengagement: Timed({0}+{1}) - {2}]", delay, time, body);
        case NotificationType::Undefined:
            break;
    }
    return "[Reengagement: Undefined]";
}

void from_json(const engine::Json& j, ReengagementRemoteConfig& config) {
    if (!j.is_object()) {
        return;
    }
    auto list = j.find("notifications");
    if (list == j.end() || !list->is_array()) {
        return;
    }
    std::vector<ReengagementNotification> entries;
    for (const auto& element : *list) {
        ReengagementNotification entry;
        from_json(element, entry);  // an element that is no object stays without a body, so invalid
        entries.push_back(std::move(entry));
    }
    config.notifications = std::move(entries);
}

std::vector<ReengagementNotification> ReengagementRemoteConfig::GetValidNotifications(engine::DateTime now) {
    if (!notifications) {
        return {};
    }
    std::vector<ReengagementNotification> valid;
    for (auto& entry : *notifications) {
        if (entry.IsValid(now)) {
            valid.push_back(entry);
        }
    }
    notifications = valid;
    return valid;
}

std::string ReengagementRemoteConfig::ToString() {
    std::string text = "ReengagementNotifications: ";
    if (notifications) {
        for (auto& entry : *notifications) {
            text += "\n  " + entry.ToString();
        }
    }
    return text;
}

}  // namespace Corvane::Notification
