#pragma once

#include <memory>

#include "services/analytics/adapters/filtered_analytics_adapter.h"

namespace Corvane::Analytics::Adapters {

// Logs every event at once as a social app event, under the social network's standard names where it has them.
class FacebookAnalyticsAdapter final : public FilteredAnalyticsAdapter {
public:
    using FilteredAnalyticsAdapter::FilteredAnalyticsAdapter;

    static std::shared_ptr<FacebookAnalyticsAdapter> CreateDefault();

    void Activate(bool active) override;
    std::string_view TypeName() const override { return "FacebookAnalyticsAdapter"; }

protected:
    void Send(const IEventKey& key, std::span<const EventValue> parameters) override;
};

}  // namespace Corvane::Analytics::Adapters
