#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

using SocialValue = std::variant<int32_t, int64_t, float, double, std::string>;

// The social network's SDK: initialisation, app activation and app events with an optional value to sum.
class Social {
public:
    static bool IsInitialized();
    // Initialises the SDK; done runs on the main thread once it is.
    static void Init(std::function<void()> done);
    static void ActivateApp();
    static void LogAppEvent(std::string_view name, std::optional<float> valueToSum = std::nullopt,
                            const std::vector<std::pair<std::string, SocialValue>>& parameters = {});
};

}  // namespace sdk
