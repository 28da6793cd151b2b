/*
 * Builds the record of one paid impression and renders it as a short line of text. The constructor
 * leaves the ad format empty, so SetAdFormat has to run before AdFormat is read; ToString works
 * without it.
 */
#include "services/ads/ad_revenue.h"

#include <cstdio>
#include <stdexcept>

#include "engine/log/format.h"

namespace Corvane::Ads {
namespace {

// The revenue as "0.####" writes it: up to four decimals, trailing zeros and a bare point dropped.
std::string UpToFourDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    // "%.4f" writes a point for every finite value, so the loop stops there and cannot eat zeros
    // of the whole part: "100.0000" becomes "100." and then "100".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A tiny negative value such as -0.00001 prints as "-0.0000" and is stripped to "-0".
    if (text == "-0")
        text = "0";
    return text;
}

}  // namespace

AdRevenue::AdRevenue(double revenue, std::string currencyCode, std::string adNetwork, Ads::AdType adType,
                     std::string adUnitId, std::string adPlacementId, std::string revenuePrecision)
    : Revenue(revenue),
      CurrencyCode(std::move(currencyCode)),
      AdNetwork(std::move(adNetwork)),
      AdType(adType),
      AdUnitId(std::move(adUnitId)),
      AdPlacementId(std::move(adPlacementId)),
      RevenuePrecision(std::move(revenuePrecision)) {}

const std::string& AdRevenue::AdFormat() const {
    if (adForamt.empty()) {
        throw std::logic_error("AdFormat must not be null or empty.");
    }
    return adForamt;
}

std::string AdRevenue::ToString() const {
    return engine::Format("{0}{1} - {2}:{3} ({4})", UpToFourDecimals(Revenue), CurrencyCode, AdNetwork,
                          AdTypeName(AdType), RevenuePrecision);
}

}  // namespace Corvane::Ads
