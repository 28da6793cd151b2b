#pragma once

#include <string>
#include <string_view>

#include "sdk/analytics.h"
#include "services/analytics/event_key.h"

namespace Corvane::Analytics {

// The revenue reports' analytics events.
class ExtendedEventKeys {
public:
    struct ParameterName {
        static constexpr std::string_view Value = sdk::Analytics::ParameterValue;
        static constexpr std::string_view Currency = sdk::Analytics::ParameterCurrency;
        static constexpr std::string_view Day = "Day";
    };

    static const EventKey<int64_t, std::string, std::string>& ReportIaaTotalValue();
    static const EventKey<double, std::string>& ReportIaaAddedValue();
    static const EventKey<std::string>& ReportIaaUnexpectedCurrency();
    // "ac_iaa_{threshold}_usd" with the threshold in its shortest form, cleaned: 0.5 gives ac_iaa_0_5_usd.
    static EventKey<> CreateReportIaaOverValue(float threshold);
};

}  // namespace Corvane::Analytics
