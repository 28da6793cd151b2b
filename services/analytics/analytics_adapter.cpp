#include "services/analytics/analytics_adapter.h"

#include <charconv>

namespace Corvane::Analytics {

std::string ValueText(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else {
                char buffer[32];
                auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
                return std::string(buffer, result.ptr);
            }
        },
        value);
}

}  // namespace Corvane::Analytics
