#pragma once

#include <vector>

#include "services/analytics/analytics_adapter.h"
#include "services/analytics/filters/event_key_filter.h"

namespace Corvane::Analytics::Adapters {

// An adapter whose filters decide which events reach its service: the first filter that accepts the key lets
// the event through, once; with no filter, nothing passes.
class FilteredAnalyticsAdapter : public AnalyticsAdapter {
public:
    FilteredAnalyticsAdapter() = default;
    explicit FilteredAnalyticsAdapter(std::vector<EventKeyFilterPtr> filters) : filters(std::move(filters)) {}

    template <typename... F>
    void AddFilter(F... added) {
        (filters.push_back(std::move(added)), ...);
    }
    const std::vector<EventKeyFilterPtr>& Filters() const { return filters; }

    bool DoSendEvent(const IEventKey& key, std::span<const EventValue> parameters) final;

protected:
    // Translates the event into the service's call.
    virtual void Send(const IEventKey& key, std::span<const EventValue> parameters) = 0;

private:
    std::vector<EventKeyFilterPtr> filters;
};

}  // namespace Corvane::Analytics::Adapters
