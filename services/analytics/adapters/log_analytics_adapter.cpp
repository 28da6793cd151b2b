#include "services/analytics/adapters/log_analytics_adapter.h"

#include "engine/log/log.h"

namespace Corvane::Analytics::Adapters {

bool LogAnalyticsAdapter::DoSendEvent(const IEventKey& key, std::span<const EventValue> parameters) {
    std::string line = "AnalyticsEvent:" + key.EventName();
    auto names = key.ParameterNames();
    for (size_t i = 0; i < parameters.size() && i < names.size(); ++i) {
        line += ", ";
        line += names[i];
        line += '=';
        line += ValueText(parameters[i]);
    }
    engine::Log::Info(line);
    return true;
}

void LogAnalyticsAdapter::Activate(bool) { engine::Log::Info("Initizalize AnalyticsServices."); }

}  // namespace Corvane::Analytics::Adapters
