#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/attribution.h"

namespace Corvane::Analytics {

// Wraps the attribution SDK: its start with the app's configuration, enabling, events and revenue.
class AdjustObject {
public:
    using PartnerParameters = std::vector<std::pair<std::string, std::string>>;

    // The one wrapper of the process.
    static AdjustObject& Instance();

    void Init(const std::string& appToken);
    void SetEnabled(bool enabled);
    void SendEvent(std::string_view token, const PartnerParameters& partnerParameters = {});
    void UpdateConversionValue(int value);

    // The attribution of the install changed: the analytics user property follows its network.
    static void OnChangedAttribution(const sdk::AttributionInfo& attribution);
};

}  // namespace Corvane::Analytics
