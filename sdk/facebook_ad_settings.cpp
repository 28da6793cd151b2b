#include "sdk/facebook_ad_settings.h"

#include "sdk/call_log.h"

namespace sdk {

void FacebookAdSettings::SetDataProcessingOptions(const std::vector<std::string>& options) {
    CallLog::Append("social_ad_settings", "setDataProcessingOptions", {{"options", options}});
}

void FacebookAdSettings::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
    CallLog::Append("social_ad_settings", "setDataProcessingOptions",
                    {{"options", options}, {"country", country}, {"state", state}});
}

}  // namespace sdk
