/*
 * Defines the ad formats, adapter kinds and banner positions that the ad code shares, with fixed
 * numbers, and a compile-time lookup of format names.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace Corvane::Ads {

enum class AdType : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2 };

// Which kind of adapter serves the ads.
enum class AdMediationType : int32_t {
    Dummy = -1,
    MopubWaterfall = 0,
    ApplovinMax = 10,
    IronsouceWaterfall = 20,
    AdmobOpenbidding = 30,
};

enum class AdPosition : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6,
};

constexpr std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::Rewarded:
            return "Rewarded";
        case AdType::Banner:
            return "Banner";
    }
    // Reached when an integer outside the enumerators was cast to AdType; the switch has no
    // default.
    return "Unknown";
}

}  // namespace Corvane::Ads
