#include "services/analytics/analytics_adapter.h"

#include "engine/text/number_text.h"

namespace Corvane::Analytics {

std::string ValueText(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, float>) {
                return engine::FormatFloat(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return engine::FormatDouble(v);
            } else {
                return engine::FormatLong(v);
            }
        },
        value);
}

}  // namespace Corvane::Analytics
