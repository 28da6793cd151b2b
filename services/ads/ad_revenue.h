#pragma once

#include <string>

#include "services/ads/ad_types.h"

namespace Corvane::Ads {

// The revenue of one paid impression, made by the adapter and handed read-only to the analytics.
class AdRevenue {
  public:
    AdRevenue(double revenue, std::string currencyCode, std::string adNetwork, AdType adType, std::string adUnitId,
              std::string adPlacementId, std::string revenuePrecision);

    double Revenue = 0;
    std::string CurrencyCode;
    std::string AdNetwork;
    Ads::AdType AdType = Ads::AdType::Interstitial;
    std::string AdUnitId;
    std::string AdPlacementId;
    std::string RevenuePrecision;

    void SetAdFormat(std::string value) { adForamt = std::move(value); }
    // The SDK's ad-format text; throws std::logic_error while it is empty.
    const std::string& AdFormat() const;

    // "0.0012USD - network:Interstitial (exact)": the revenue with up to four decimals.
    std::string ToString() const;

  private:
    std::string adForamt;
};

}  // namespace Corvane::Ads
