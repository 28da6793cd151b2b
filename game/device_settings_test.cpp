/*
 * Feeds "device" sections through ApplyDeviceSettings and checks the platform, the version test
 * and the application identifier that result. Settings and platform values are global, so the
 * fixture restores them around the test.
 */
#include "game/device_settings.h"

#include <gtest/gtest.h>

#include "framework/ui/screen_utility.h"
#include "sdk/sdk_config.h"

namespace {

using Corvane::PlatformUtility;
using engine::RuntimePlatform;

class DeviceSettingsTest : public ::testing::Test {
  protected:
    DeviceSettingsTest() { engine::Platform::Reset(); }
    ~DeviceSettingsTest() override {
        sdk::SdkConfig::Reset();
        engine::Platform::Reset();
    }
};

TEST_F(DeviceSettingsTest, TheDeviceSectionChoosesThePhoneAndItsVersionForThePlatformChecks) {
    struct Case {
        const char* device;
        RuntimePlatform platform;
        // The expected answer to "iOS 14.5 or higher?", which is false for Android whatever its
        // version.
        bool ios14Point5;
    };
    // 14.4 and 14.5 sit on either side of the limit, and iOS without a version passes because it
    // falls back to 17.0.
    const Case cases[] = {
        {R"({})", RuntimePlatform::Android, false},
        {R"({"platform": "android", "os_version": "14"})", RuntimePlatform::Android, false},
        {R"({"platform": "ios", "os_version": "14.4"})", RuntimePlatform::IPhonePlayer, false},
        {R"({"platform": "ios", "os_version": "14.5"})", RuntimePlatform::IPhonePlayer, true},
        {R"({"platform": "ios"})", RuntimePlatform::IPhonePlayer, true},
        {R"({"platform": "windows"})", RuntimePlatform::Android, false},  // refused by the settings check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // ApplyDeviceSettings writes only what the settings name, so without this reset the iPhone
        // of one case would carry over into the next.
        engine::Platform::Reset();
        sdk::SdkConfig::UseSettings(engine::Json{{"device", engine::Json::parse(c.device)}});
        ApplyDeviceSettings(engine::Platform::Values());
        EXPECT_EQ(engine::Platform::Values().runtimePlatform, c.platform);
        EXPECT_EQ(PlatformUtility::IsSameVersionOrHigher(RuntimePlatform::IPhonePlayer, "14.5"), c.ios14Point5);
    }
    // No case above names an application, so the platform's own identifier must still be there.
    EXPECT_EQ(engine::Platform::Values().applicationIdentifier, "io.tundrix.game");
    sdk::SdkConfig::UseSettings(engine::Json::parse(R"({"device": {"application_identifier": "io.corvane.demo"}})"));
    ApplyDeviceSettings(engine::Platform::Values());
    EXPECT_EQ(engine::Platform::Values().applicationIdentifier, "io.corvane.demo");
}

}  // namespace
