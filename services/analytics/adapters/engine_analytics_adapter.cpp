#include "services/analytics/adapters/engine_analytics_adapter.h"

#include <vector>

#include "sdk/engine_analytics.h"

namespace Corvane::Analytics::Adapters {

std::shared_ptr<EngineAnalyticsAdapter> EngineAnalyticsAdapter::CreateDefault() {
    return std::make_shared<EngineAnalyticsAdapter>(std::vector<EventKeyFilterPtr>{std::make_shared<AllFilter>()});
}

void EngineAnalyticsAdapter::Send(const IEventKey& key, std::span<const EventValue> parameters) {
    if (parameters.empty()) {
        SendWhenConsented([name = std::string(key.EventName())] { sdk::EngineAnalytics::CustomEvent(name); });
        return;
    }
    std::vector<std::pair<std::string, sdk::EngineAnalyticsValue>> values;
    values.reserve(parameters.size());
    auto names = key.ParameterNames();
    for (size_t i = 0; i < parameters.size() && i < names.size(); ++i) {
        values.emplace_back(names[i], std::visit([](const auto& v) { return sdk::EngineAnalyticsValue(v); }, parameters[i]));
    }
    SendWhenConsented([name = std::string(key.EventName()), values = std::move(values)] {
        sdk::EngineAnalytics::CustomEvent(name, values);
    });
}

}  // namespace Corvane::Analytics::Adapters
