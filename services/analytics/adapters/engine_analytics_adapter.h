#pragma once

#include <memory>

#include "services/analytics/adapters/consent_gated_analytics_adapter.h"

namespace Corvane::Analytics::Adapters {

// Sends every event to the engine maker's analytics as a custom event, once the player's consent is known to allow
// it.
class EngineAnalyticsAdapter final : public ConsentGatedAnalyticsAdapter {
public:
    using ConsentGatedAnalyticsAdapter::ConsentGatedAnalyticsAdapter;

    static std::shared_ptr<EngineAnalyticsAdapter> CreateDefault();

    std::string_view TypeName() const override { return "EngineAnalyticsAdapter"; }

protected:
    void Send(const IEventKey& key, std::span<const EventValue> parameters) override;
};

}  // namespace Corvane::Analytics::Adapters
