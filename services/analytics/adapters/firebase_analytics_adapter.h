#pragma once

#include <memory>

#include "services/analytics/adapters/filtered_analytics_adapter.h"

namespace Corvane::Analytics::Adapters {

// Logs every event with the analytics service, each parameter converted by its declared type, once the service
// is ready; an event that waits longer than 30 s is dropped.
class FirebaseAnalyticsAdapter final : public FilteredAnalyticsAdapter {
public:
    using FilteredAnalyticsAdapter::FilteredAnalyticsAdapter;

    static std::shared_ptr<FirebaseAnalyticsAdapter> CreateDefault();

    void Activate(bool active) override;
    std::string_view TypeName() const override { return "FirebaseAnalyticsAdapter"; }

protected:
    void Send(const IEventKey& key, std::span<const EventValue> parameters) override;
};

}  // namespace Corvane::Analytics::Adapters
