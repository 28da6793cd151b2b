#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

using EngineAnalyticsValue = std::variant<bool, int32_t, int64_t, float, double, std::string>;

// The engine maker's analytics service: custom events, with or without a dictionary of values.
class EngineAnalytics {
public:
    // Names starting with the service's own name and an underscore are kept for the service itself.
    static constexpr std::string_view ReservedPrefix = "engine_";

    static void CustomEvent(std::string_view name);
    static void CustomEvent(std::string_view name,
                            const std::vector<std::pair<std::string, EngineAnalyticsValue>>& values);
};

}  // namespace sdk
