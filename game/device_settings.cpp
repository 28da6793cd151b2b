#include "game/device_settings.h"

#include <string>

#include "sdk/sdk_config.h"

namespace {

// The iOS version of a run that names the platform but no version.
constexpr const char* kDefaultIosVersion = "17.0";

}  // namespace

void ApplyDeviceSettings(engine::PlatformValues& values) {
    const auto& config = sdk::SdkConfig::Current();
    const auto* platform = config.Find("device", "platform");
    const auto* version = config.Find("device", "os_version");
    if (platform && *platform == "ios") {
        values.runtimePlatform = engine::RuntimePlatform::IPhonePlayer;
        values.operatingSystem = "iOS " + (version ? version->get<std::string>() : std::string(kDefaultIosVersion));
    } else if (version) {
        values.operatingSystem = "Android OS " + version->get<std::string>();
    }
    // A run as another application, such as the maker's demo build, which turns on the ad SDK's diagnostics.
    if (const auto* application = config.Find("device", "application_identifier")) {
        values.applicationIdentifier = application->get<std::string>();
    }
}
