#include "sdk/local_notifications.h"

#include <map>

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

struct State {
    bool initializing = false;
    bool initialized = false;
    std::vector<std::function<void()>> initializedListeners;
    std::map<int32_t, LocalNotifications::Notification> pending;
};

State& Current() {
    static State& state = *[] {
        auto* s = new State();
        StandIns::RegisterReset([s] { *s = State(); });
        return s;
    }();
    return state;
}

bool SettingBool(const char* key, bool fallback) {
    const auto* value = SdkConfig::Current().Find("notifications", key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

double SettingSeconds(const char* key, double fallback) {
    const auto* value = SdkConfig::Current().Find("notifications", key);
    return value && value->is_number() && value->get<double>() >= 0 ? value->get<double>() : fallback;
}

std::string DateText(engine::DateTime when) {
    return when.ToString("s");
}

}  // namespace

bool LocalNotifications::IsInitialized() {
    return Current().initialized;
}

void LocalNotifications::AddInitializedListener(std::function<void()> listener) {
    if (listener) {
        Current().initializedListeners.push_back(std::move(listener));
    }
}

void LocalNotifications::Initialize(const InitOptions& options) {
    CallLog::Append("notifications", "Initialize",
                    {{"handle_received", options.handleReceivedNotifications},
                     {"first_id", options.firstId},
                     {"incremental_ids", options.incrementalIds}});
    State& state = Current();
    if (state.initializing || state.initialized) {
        return;
    }
    state.initializing = true;
    Answer(AnswerThread::Main, SettingSeconds("init_seconds", 0), [] {
        State& ready = Current();
        ready.initializing = false;
        ready.initialized = true;
        const auto listeners = ready.initializedListeners;
        for (const auto& listener : listeners) {
            listener();
        }
    });
}

bool LocalNotifications::AreNotificationsAllowed() {
    return SettingBool("allowed", true);
}

void LocalNotifications::ScheduleLocalNotification(engine::DateTime when, const std::string& title,
                                                   const std::string& text, int32_t id, int32_t badge) {
    CallLog::Append("notifications", "Schedule",
                    {{"when", DateText(when)}, {"title", title}, {"text", text}, {"id", id}, {"badge", badge}});
    Current().pending[id] = Notification{when, title, text, id, badge};
}

void LocalNotifications::HideNotification(int32_t id) {
    CallLog::Append("notifications", "Hide", {{"id", id}});
}

void LocalNotifications::CancelNotification(int32_t id) {
    CallLog::Append("notifications", "Cancel", {{"id", id}});
    Current().pending.erase(id);
}

void LocalNotifications::EnablePushNotifications() {
    CallLog::Append("notifications", "EnablePush");
}

std::vector<LocalNotifications::Notification> LocalNotifications::Pending() {
    std::vector<Notification> list;
    for (const auto& [id, notification] : Current().pending) {
        list.push_back(notification);
    }
    return list;
}

}  // namespace sdk
