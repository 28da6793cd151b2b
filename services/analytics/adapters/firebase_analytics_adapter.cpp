#include "services/analytics/adapters/firebase_analytics_adapter.h"

#include <vector>

#include "sdk/analytics.h"
#include "services/analytics/analytics_services.h"

namespace Corvane::Analytics::Adapters {
namespace {

// int and long as 64-bit integers, float and double as doubles, bool as 1 or 0, anything else as text.
sdk::AnalyticsParameter Convert(const std::string& name, ParameterType type, const EventValue& value) {
    switch (type) {
        case ParameterType::Int:
        case ParameterType::Long:
            if (auto* i = std::get_if<int32_t>(&value)) return {name, int64_t{*i}};
            if (auto* l = std::get_if<int64_t>(&value)) return {name, *l};
            break;
        case ParameterType::Float:
        case ParameterType::Double:
            if (auto* f = std::get_if<float>(&value)) return {name, double{*f}};
            if (auto* d = std::get_if<double>(&value)) return {name, *d};
            break;
        case ParameterType::Bool:
            if (auto* b = std::get_if<bool>(&value)) return {name, int64_t{*b ? 1 : 0}};
            break;
        case ParameterType::Text:
            break;
    }
    return {name, ValueText(value)};
}

}  // namespace

std::shared_ptr<FirebaseAnalyticsAdapter> FirebaseAnalyticsAdapter::CreateDefault() {
    return std::make_shared<FirebaseAnalyticsAdapter>(std::vector<EventKeyFilterPtr>{std::make_shared<AllFilter>()});
}

void FirebaseAnalyticsAdapter::Activate(bool active) { AnalyticsServices::Instance().InitFirebaseAnalytics(active); }

void FirebaseAnalyticsAdapter::Send(const IEventKey& key, std::span<const EventValue> parameters) {
    std::vector<sdk::AnalyticsParameter> converted;
    converted.reserve(parameters.size());
    auto names = key.ParameterNames();
    auto types = key.ParameterTypes();
    for (size_t i = 0; i < parameters.size() && i < names.size(); ++i) {
        converted.push_back(Convert(names[i], types[i], parameters[i]));
    }
    auto& services = AnalyticsServices::Instance();
    if (services.IsFirebaseAnalyticsInited()) {
        sdk::Analytics::LogEvent(key.EventName(), converted);
        return;
    }
    services.DoAfterFirebaseInited(
        [eventName = key.EventName(), converted = std::move(converted)](bool ready) {
            if (ready) {
                sdk::Analytics::LogEvent(eventName, converted);
            }
        },
        AnalyticsServices::FirebaseWaitSeconds);
}

}  // namespace Corvane::Analytics::Adapters
