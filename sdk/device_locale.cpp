#include "sdk/device_locale.h"

#include "sdk/sdk_config.h"

namespace sdk {

std::string DeviceLocale::RegionCode() {
    const auto* v = SdkConfig::Current().Find("device_locale", "region");
    return v && v->is_string() ? v->get<std::string>() : "US";
}

}  // namespace sdk
