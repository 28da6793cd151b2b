#include "sdk/attribution.h"

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

// Main thread only, as the game calls it.
struct State {
    bool started = false;
    bool enabled = true;
};

State& The() {
    static State& state = *[] {
        auto* s = new State;
        StandIns::RegisterReset([s] { *s = State{}; });
        return s;
    }();
    return state;
}

}  // namespace

void Attribution::Start(AttributionConfig config) {
    auto& s = The();
    s.started = true;
    CallLog::Append("attribution", "Start",
                    {{"app_token_length", config.appToken.size()},  // the token itself stays out of the log
                     {"environment", config.environment == AttributionEnvironment::Sandbox ? "sandbox" : "production"},
                     {"log_level", config.logLevel},
                     {"send_in_background", config.sendInBackground},
                     {"event_buffering", config.eventBuffering},
                     {"launch_deferred_deeplink", config.launchDeferredDeeplink}});
    if (config.attributionChanged) {
        const auto& settings = SdkConfig::Current().attribution;
        Answer(AnswerThread::Main, settings.attributionSeconds,
               [callback = std::move(config.attributionChanged), info = AttributionInfo{settings.network}] {
                   callback(info);
               });
    }
}

void Attribution::SetEnabled(bool enabled) {
    The().enabled = enabled;
    CallLog::Append("attribution", "SetEnabled", {{"enabled", enabled}});
}

void Attribution::TrackMeasurementConsent(bool granted) {
    CallLog::Append("attribution", "TrackMeasurementConsent", {{"granted", granted}});
}

void Attribution::TrackEvent(std::string_view token,
                             const std::vector<std::pair<std::string, std::string>>& partnerParameters) {
    engine::Json partners = engine::Json::object();
    for (const auto& [name, value] : partnerParameters) {
        partners[name] = value;
    }
    CallLog::Append("attribution", "TrackEvent",
                    {{"token", token}, {"partner_parameters", std::move(partners)}, {"enabled", The().enabled}});
}

void Attribution::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    CallLog::Append("attribution", "TrackAdRevenue",
                    {{"source", revenue.source},
                     {"revenue", revenue.revenue},
                     {"currency", revenue.currency},
                     {"network", revenue.network},
                     {"ad_unit", revenue.adUnit},
                     {"placement", revenue.placement}});
}

void Attribution::UpdateConversionValue(int value) {
    CallLog::Append("attribution", "UpdateConversionValue", {{"value", value}});
}

void Attribution::OnPause() { CallLog::Append("attribution", "OnPause"); }
void Attribution::OnResume() { CallLog::Append("attribution", "OnResume"); }

bool Attribution::IsStarted() { return The().started; }
bool Attribution::IsEnabled() { return The().enabled; }

}  // namespace sdk
