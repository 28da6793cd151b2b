#include "sdk/analytics.h"

#include <atomic>

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

struct State {
    std::atomic<bool> collectionEnabled{true};
};

State& The() {
    static State& state = *[] {
        auto* s = new State;
        StandIns::RegisterReset([s] { s->collectionEnabled = true; });
        return s;
    }();
    return state;
}

engine::Json ValueJson(const AnalyticsParameter& p) {
    return std::visit([](const auto& v) { return engine::Json(v); }, p.value);
}

}  // namespace

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const auto& settings = SdkConfig::Current().analytics;
    CallLog::Append("analytics", "CheckAndFixDependencies");
    auto status = settings.dependencyStatus == "available" ? DependencyStatus::Available
                                                           : DependencyStatus::UnavailableOther;
    Answer(settings.answerThread, settings.dependencySeconds, [done = std::move(done), status] {
        if (done) done(status);
    });
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    The().collectionEnabled = enabled;
    CallLog::Append("analytics", "SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void Analytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    engine::Json params = engine::Json::object();
    for (const auto& p : parameters) {
        params[p.name] = ValueJson(p);
    }
    CallLog::Append("analytics", "LogEvent",
                    {{"name", name}, {"parameters", std::move(params)}, {"collected", The().collectionEnabled.load()}});
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    CallLog::Append("analytics", "SetUserProperty", {{"name", name}, {"value", value}});
}

void Analytics::SetUserId(std::string_view userId) { CallLog::Append("analytics", "SetUserId", {{"user_id", userId}}); }

bool Analytics::IsCollectionEnabled() { return The().collectionEnabled; }

}  // namespace sdk
