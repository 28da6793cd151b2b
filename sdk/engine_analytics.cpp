#include "sdk/engine_analytics.h"

#include "sdk/call_log.h"

namespace sdk {

void EngineAnalytics::CustomEvent(std::string_view name) { CallLog::Append("engine_analytics", "CustomEvent", {{"name", name}}); }

void EngineAnalytics::CustomEvent(std::string_view name,
                                  const std::vector<std::pair<std::string, EngineAnalyticsValue>>& values) {
    engine::Json dictionary = engine::Json::object();
    for (const auto& [key, value] : values) {
        dictionary[key] = std::visit([](const auto& v) { return engine::Json(v); }, value);
    }
    CallLog::Append("engine_analytics", "CustomEvent", {{"name", name}, {"values", std::move(dictionary)}});
}

}  // namespace sdk
