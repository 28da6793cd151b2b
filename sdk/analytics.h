#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace sdk {

enum class DependencyStatus { Available, UnavailableOther };

// One typed parameter of an analytics event: a 64-bit integer, a double or a text.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

// The analytics service's SDK: its dependency check, collection switch, events, user properties and user id.
class Analytics {
public:
    // The SDK's predefined event and parameter names.
    static constexpr std::string_view EventTutorialBegin = "tutorial_begin";
    static constexpr std::string_view EventTutorialComplete = "tutorial_complete";
    static constexpr std::string_view EventPostScore = "post_score";
    static constexpr std::string_view EventUnlockAchievement = "unlock_achievement";
    static constexpr std::string_view ParameterSuccess = "success";
    static constexpr std::string_view ParameterScore = "score";
    static constexpr std::string_view ParameterAchievementId = "achievement_id";
    static constexpr std::string_view ParameterLevelName = "level_name";
    static constexpr std::string_view ParameterQuantity = "quantity";
    static constexpr std::string_view ParameterCurrency = "currency";
    static constexpr std::string_view ParameterValue = "value";

    // Checks the SDK's dependencies; done runs on the configured thread after the configured delay.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters = {});
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetUserId(std::string_view userId);

    static bool IsCollectionEnabled();
};

}  // namespace sdk
