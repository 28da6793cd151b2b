#include "services/analytics/extended_event_keys.h"

#include "engine/text/number_text.h"

namespace Corvane::Analytics {

const EventKey<int64_t, std::string, std::string>& ExtendedEventKeys::ReportIaaTotalValue() {
    static const EventKey<int64_t, std::string, std::string> key("iaa_total_value", ParameterName::Value,
                                                                 ParameterName::Currency, ParameterName::Day);
    return key;
}

const EventKey<double, std::string>& ExtendedEventKeys::ReportIaaAddedValue() {
    static const EventKey<double, std::string> key("iaa_value_ping", ParameterName::Value, ParameterName::Currency);
    return key;
}

const EventKey<std::string>& ExtendedEventKeys::ReportIaaUnexpectedCurrency() {
    static const EventKey<std::string> key("iaa_err_unexpected_currency", ParameterName::Currency);
    return key;
}

EventKey<> ExtendedEventKeys::CreateReportIaaOverValue(float threshold) {
    return EventKey<>("ac_iaa_" + engine::FormatFloat(threshold) + "_usd");
}

}  // namespace Corvane::Analytics
