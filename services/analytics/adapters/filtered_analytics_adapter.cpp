#include "services/analytics/adapters/filtered_analytics_adapter.h"

namespace Corvane::Analytics::Adapters {

bool FilteredAnalyticsAdapter::DoSendEvent(const IEventKey& key, std::span<const EventValue> parameters) {
    for (const auto& filter : filters) {
        if (filter->IsTargetEventKey(key)) {
            Send(key, parameters);
            return true;
        }
    }
    return false;
}

}  // namespace Corvane::Analytics::Adapters
