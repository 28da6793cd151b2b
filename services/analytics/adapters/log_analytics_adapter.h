#pragma once

#include "services/analytics/analytics_adapter.h"

namespace Corvane::Analytics::Adapters {

// Writes every event to the debug log: "AnalyticsEvent:name, parameter=value, ...".
class LogAnalyticsAdapter final : public AnalyticsAdapter {
public:
    bool DoSendEvent(const IEventKey& key, std::span<const EventValue> parameters) override;
    void Activate(bool active) override;
    std::string_view TypeName() const override { return "LogAnalyticsAdapter"; }
};

}  // namespace Corvane::Analytics::Adapters
