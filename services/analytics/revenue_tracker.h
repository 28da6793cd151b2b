#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace Corvane::User {

// Lifetime ad revenue per ad format, reported with every addition, with the running total and once per install
// for each revenue threshold the remote configuration names ("cvn_iaa_report_thresholds", in currency units).
// Revenue is counted in millionths of the currency unit and only in US dollars. Main thread only.
class RevenueTracker {
  public:
    static constexpr const char* ContainerKey = "Corvane.User.RevenueTracker.RevenueContainer";
    // Where a stored container that cannot be read is kept, so its totals are not overwritten by the next save.
    static constexpr const char* UnreadableContainerKey = "Corvane.User.RevenueTracker.RevenueContainer.unreadable";
    static constexpr const char* ThresholdsKey = "cvn_iaa_report_thresholds";

    enum class RevenueType : int32_t { BannerAd = 0, InterstitialAd = 1, RewardedAd = 2 };

    struct RevenueContainer {
        int64_t TotalBannerAdRevenue = 0;
        int64_t TotalInterstitialAdRevenue = 0;
        int64_t TotalRewardedAdRevenue = 0;
        std::vector<float> ReportedTotalAdRevenues;  // thresholds already reported

        TUNDRIX_JSON_FIELDS(RevenueContainer, TotalBannerAdRevenue, TotalInterstitialAdRevenue, TotalRewardedAdRevenue,
                            ReportedTotalAdRevenues)
    };

    // Created on first use, with the stored totals; forgotten with the settings between tests.
    static RevenueTracker& Instance();

    // Fetches the remote configuration and, whatever the outcome, takes the thresholds from it.
    void Init();
    // Adds one impression's revenue, in millionths of the currency unit, and reports it. Revenue in another
    // currency is only reported as unexpected; a negative amount is refused with a warning.
    void AddRevenue(RevenueType type, int64_t added, std::string_view currencyCode);

    int64_t TotalAdRevenue() const;
    const RevenueContainer& Container() const { return container; }

    // Values above 0 from a comma-separated text, without repeats, ascending; a piece that is not a number is 0.
    static std::vector<float> ParseThresholds(std::string_view text);

    std::vector<float> ThresholdsToReport;

  private:
    RevenueTracker();
    void ReadThresholds();
    void Load();
    bool Save();

    RevenueContainer container;
    // Answers that arrive after the tracker is gone find this expired and do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace Corvane::User
