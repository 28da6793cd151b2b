#pragma once

#include <memory>

#include "services/analytics/adapters/filtered_analytics_adapter.h"

namespace Corvane::Analytics::Adapters {

// Sends every event at once to the engine maker's analytics as a custom event.
class EngineAnalyticsAdapter final : public FilteredAnalyticsAdapter {
public:
    using FilteredAnalyticsAdapter::FilteredAnalyticsAdapter;

    static std::shared_ptr<EngineAnalyticsAdapter> CreateDefault();

    std::string_view TypeName() const override { return "EngineAnalyticsAdapter"; }

protected:
    void Send(const IEventKey& key, std::span<const EventValue> parameters) override;
};

}  // namespace Corvane::Analytics::Adapters
