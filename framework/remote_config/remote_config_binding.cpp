#include "framework/remote_config/remote_config_binding.h"

#include "engine/text/number_text.h"

namespace Corvane::RemoteConfig {

std::string DefaultValueText(const DefaultValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, double>) {
                return engine::FormatDouble(v);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return engine::FormatLong(v);
            } else {
                return v;
            }
        },
        value);
}

}  // namespace Corvane::RemoteConfig
