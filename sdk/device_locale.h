#pragma once

#include <string>

namespace sdk {

// The device-locale plugin: the device's two-letter region code. A desktop reads it from the "device_locale"
// section of sdk.json ("region", default "US"), so a test or a run can play any region.
class DeviceLocale {
  public:
    static std::string RegionCode();
};

}  // namespace sdk
