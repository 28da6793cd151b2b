#pragma once

#include <string>

namespace Corvane::Ads {

// What a rewarded ad paid.
struct AdReward {
    AdReward() = default;
    AdReward(std::string label, float amount) : Label(std::move(label)), Amount(amount) {}

    std::string Label;
    float Amount = 0;
};

}  // namespace Corvane::Ads
