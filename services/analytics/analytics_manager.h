#pragma once

#include <memory>
#include <vector>

#include "services/analytics/analytics_adapter.h"

namespace Corvane::Ads {
class AdRevenue;
}

namespace Corvane::Analytics {

// The one fan-out of analytics events: every adapter of the build gets every event, in order; an adapter that
// fails is reported as a warning and the others still get the event.
class AnalyticsManager final : public AnalyticsAdapter {
public:
    // The manager, built on first use with the adapters of the build: development has the log and the analytics
    // service; release has the log, attribution, the analytics service, the social SDK and the engine's analytics.
    static AnalyticsManager& Instance();
    // Forgets the manager, so that the next Instance builds it anew; tests call it between cases.
    static void ResetInstance();
    static std::unique_ptr<AnalyticsManager> CreateForBuild(bool developmentBuild);

    AnalyticsManager() = default;

    // An absent adapter, or the manager itself, is ignored.
    void AddAdapter(std::shared_ptr<AnalyticsAdapter> adapter);
    void RemoveAdapter(const AnalyticsAdapter* adapter);
    const std::vector<std::shared_ptr<AnalyticsAdapter>>& Adapters() const { return adapters; }

    // The consent decision: each adapter starts its service with the flag, in list order.
    void Activate(bool active) override;
    // Whether the consent flow activated the analytics with consent; false before it did and after a refusal.
    bool IsActivatedWithConsent() const { return activatedWithConsent; }

    // One paid impression of the ad service, for the analytics services.
    void SendAdRevenueEvent(const Ads::AdRevenue& revenue);

    bool DoSendEvent(const IEventKey& key, std::span<const EventValue> parameters) override;
    std::string_view TypeName() const override { return "AnalyticsManager"; }

private:
    std::vector<std::shared_ptr<AnalyticsAdapter>> adapters;
    bool activatedWithConsent = false;
};

}  // namespace Corvane::Analytics
