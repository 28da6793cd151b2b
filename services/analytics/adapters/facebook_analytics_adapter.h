#pragma once

#include <memory>

#include "services/analytics/adapters/consent_gated_analytics_adapter.h"

namespace Corvane::Analytics::Adapters {

// Logs every event as a social app event, under the social network's standard names where it has them, once the
// player's consent is known to allow it.
class FacebookAnalyticsAdapter final : public ConsentGatedAnalyticsAdapter {
public:
    using ConsentGatedAnalyticsAdapter::ConsentGatedAnalyticsAdapter;

    static std::shared_ptr<FacebookAnalyticsAdapter> CreateDefault();

    void Activate(bool active) override;
    std::string_view TypeName() const override { return "FacebookAnalyticsAdapter"; }

protected:
    void Send(const IEventKey& key, std::span<const EventValue> parameters) override;
};

}  // namespace Corvane::Analytics::Adapters
