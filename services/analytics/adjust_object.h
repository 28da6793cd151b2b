#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/singleton_behaviour.h"
#include "sdk/attribution.h"

namespace Corvane::Ads {
class AdRevenue;
}

namespace Corvane::Analytics {

// Wraps the attribution SDK: its start with the app's configuration, enabling, events and revenue. A scene
// singleton that outlives scene loads.
class AdjustObject : public SingletonBehaviour<AdjustObject> {
public:
    using PartnerParameters = std::vector<std::pair<std::string, std::string>>;

    void Init(const std::string& appToken);
    void SetEnabled(bool enabled);
    void SendEvent(std::string_view token, const PartnerParameters& partnerParameters = {});
    // The ad-mediation SDK's impression revenue as the attribution service's ad-revenue record.
    void SendAdRevenueEvent(const Ads::AdRevenue& revenue);
    void UpdateConversionValue(int value);

    static constexpr const char* AdRevenueSource = "applovin_max_sdk";

    // The attribution of the install changed: the analytics user property follows its network.
    static void OnChangedAttribution(const sdk::AttributionInfo& attribution);

protected:
    void AwakeValidly() override { KeepAcrossScenes(); }
};

}  // namespace Corvane::Analytics
