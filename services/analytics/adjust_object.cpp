#include "services/analytics/adjust_object.h"

#include "engine/platform/platform.h"
#include "framework/core/application_status_detector.h"
#include "services/ads/ad_revenue.h"
#include "services/analytics/analytics_services.h"

namespace Corvane::Analytics {

void AdjustObject::Init(const std::string& appToken) {
    // The attribution SDK counts sessions by the application's pause and resume.
    auto& status = ApplicationStatusDetector::Instance();
    status.OnSuspend.AddListener([] { sdk::Attribution::OnPause(); });
    status.OnResume.AddListener([](engine::TimeSpan) { sdk::Attribution::OnResume(); });

    sdk::AttributionConfig config;
    config.appToken = appToken;
    config.environment = engine::Platform::Values().isDevelopmentBuild ? sdk::AttributionEnvironment::Sandbox
                                                                       : sdk::AttributionEnvironment::Production;
    config.logLevel = "Info";
    config.sendInBackground = false;
    config.eventBuffering = false;
    config.launchDeferredDeeplink = true;
    config.attributionChanged = &AdjustObject::OnChangedAttribution;
    sdk::Attribution::Start(std::move(config));
}

void AdjustObject::SetEnabled(bool enabled) {
    sdk::Attribution::SetEnabled(enabled);
    if (enabled) {
        sdk::Attribution::TrackMeasurementConsent(true);
    }
}

void AdjustObject::SendEvent(std::string_view token, const PartnerParameters& partnerParameters) {
    sdk::Attribution::TrackEvent(token, partnerParameters);
}

void AdjustObject::SendAdRevenueEvent(const Ads::AdRevenue& revenue) {
    sdk::AttributionAdRevenue record;
    record.source = AdRevenueSource;
    record.revenue = revenue.Revenue;
    record.currency = revenue.CurrencyCode;
    record.network = revenue.AdNetwork;
    record.adUnit = revenue.AdUnitId;
    record.placement = revenue.AdPlacementId;
    sdk::Attribution::TrackAdRevenue(record);
}

void AdjustObject::UpdateConversionValue(int value) {
    sdk::Attribution::UpdateConversionValue(value);
}

void AdjustObject::OnChangedAttribution(const sdk::AttributionInfo& attribution) {
    AnalyticsServices::Instance().SetFirebaseUserPropertyAdNetwork(attribution.network);
}

}  // namespace Corvane::Analytics
