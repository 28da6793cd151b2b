#include "services/analytics/adapters/facebook_analytics_adapter.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "sdk/analytics.h"
#include "sdk/social.h"
#include "services/analytics/analytics_services.h"

namespace Corvane::Analytics::Adapters {
namespace {

constexpr std::string_view RateEventName = "fb_mobile_rate";

std::string_view MappedEventName(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> map[] = {
        {"stage_first_end", "fb_mobile_level_achieved"},
        {"post_rate_score", RateEventName},
        {sdk::Analytics::EventUnlockAchievement, "fb_mobile_achievement_unlocked"},
        {sdk::Analytics::EventTutorialComplete, "fb_mobile_tutorial_completion"},
    };
    for (const auto& [from, to] : map) {
        if (from == name) return to;
    }
    return name;
}

std::string_view MappedParameterName(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> map[] = {
        {sdk::Analytics::ParameterLevelName, "fb_level"},
        {"skin_id", "fb_content_id"},
        {sdk::Analytics::ParameterAchievementId, "fb_content_id"},
        {sdk::Analytics::ParameterSuccess, "fb_success"},
    };
    for (const auto& [from, to] : map) {
        if (from == name) return to;
    }
    return name;
}

sdk::SocialValue SocialValueOf(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> sdk::SocialValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return int32_t{v ? 1 : 0};
            } else {
                return v;
            }
        },
        value);
}

// The value a score parameter adds to the event's sum: ints, longs and floats only.
std::optional<float> SumOf(const EventValue& value) {
    if (auto* i = std::get_if<int32_t>(&value)) return static_cast<float>(*i);
    if (auto* l = std::get_if<int64_t>(&value)) return static_cast<float>(*l);
    if (auto* f = std::get_if<float>(&value)) return *f;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<FacebookAnalyticsAdapter> FacebookAnalyticsAdapter::CreateDefault() {
    return std::make_shared<FacebookAnalyticsAdapter>(std::vector<EventKeyFilterPtr>{std::make_shared<AllFilter>()});
}

void FacebookAnalyticsAdapter::Activate(bool active) {
    ConsentGatedAnalyticsAdapter::Activate(active);
    AnalyticsServices::Instance().InitFacebookAnalytics(active);
}

void FacebookAnalyticsAdapter::Send(const IEventKey& key, std::span<const EventValue> parameters) {
    const std::string_view eventName = MappedEventName(key.EventName());
    std::vector<std::pair<std::string, sdk::SocialValue>> dictionary;
    std::optional<float> valueToSum;
    auto names = key.ParameterNames();
    for (size_t i = 0; i < parameters.size() && i < names.size(); ++i) {
        std::string mapped(MappedParameterName(names[i]));
        auto value = SocialValueOf(parameters[i]);
        auto same = std::find_if(dictionary.begin(), dictionary.end(), [&](const auto& e) { return e.first == mapped; });
        if (same != dictionary.end()) {
            same->second = std::move(value);
        } else {
            dictionary.emplace_back(std::move(mapped), std::move(value));
        }
        if (names[i] == sdk::Analytics::ParameterScore) {
            if (auto sum = SumOf(parameters[i])) valueToSum = sum;
        }
    }
    if (eventName == RateEventName) {
        dictionary.emplace_back("fb_max_rating_value", int32_t{5});
    }
    SendWhenConsented([eventName = std::string(eventName), valueToSum, dictionary = std::move(dictionary)] {
        if (dictionary.empty()) {
            sdk::Social::LogAppEvent(eventName);
        } else {
            sdk::Social::LogAppEvent(eventName, valueToSum, dictionary);
        }
    });
}

}  // namespace Corvane::Analytics::Adapters
