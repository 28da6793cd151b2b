#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/analytics/adapters/filtered_analytics_adapter.h"

namespace Corvane::Analytics::Adapters {

// Forwards the attribution milestone events to the attribution service, by their tokens, once it has started.
class AdjustAnalyticsAdapter final : public FilteredAnalyticsAdapter {
public:
    using TokenLookup = std::function<std::optional<std::string>(std::string_view id)>;

    AdjustAnalyticsAdapter(std::vector<EventKeyFilterPtr> filters, TokenLookup tokenOf)
        : FilteredAnalyticsAdapter(std::move(filters)), tokenOf(std::move(tokenOf)) {}

    // Milestone ids only, never "ad_revenue_paid"; ids and tokens from the milestone table.
    static std::shared_ptr<AdjustAnalyticsAdapter> CreateDefault();
    // The default filters over a given id set.
    static std::vector<EventKeyFilterPtr> DefaultFilters(std::unordered_set<std::string> milestoneIds);

    void Activate(bool active) override;
    std::string_view TypeName() const override { return "AdjustAnalyticsAdapter"; }

protected:
    void Send(const IEventKey& key, std::span<const EventValue> parameters) override;

private:
    TokenLookup tokenOf;
};

}  // namespace Corvane::Analytics::Adapters
