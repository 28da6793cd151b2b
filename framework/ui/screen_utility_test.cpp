#include "framework/ui/screen_utility.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace Corvane {
namespace {

class ScreenUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::Reset();
        UI::DisplayMetricsUtil::ResetForTests();
    }
    void TearDown() override {
        engine::Platform::Reset();
        UI::DisplayMetricsUtil::ResetForTests();
    }
};

TEST_F(ScreenUtilityTest, TheFormatFollowsThePixelSize) {
    struct Case {
        int w, h;
        ScreenUtility::ScreenFormat format;
    };
    for (Case c : {Case{1080, 1920, ScreenUtility::ScreenFormat::Portrait},
                   Case{1920, 1080, ScreenUtility::ScreenFormat::Landscape},
                   Case{1000, 1000, ScreenUtility::ScreenFormat::Square}}) {
        engine::Platform::Values().screenWidth = c.w;
        engine::Platform::Values().screenHeight = c.h;
        EXPECT_EQ(ScreenUtility::GetScreenFormat(), c.format) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenUtilityTest, DensityConvertsBetweenDensityUnitsAndPixels) {
    engine::Platform::Values().dpi = 2.625f * 160;
    EXPECT_FLOAT_EQ(UI::DisplayMetricsUtil::DpToPx(50), 131.75f);
    EXPECT_FLOAT_EQ(UI::DisplayMetricsUtil::PxToDp(131.25f), 131.75f / 2.625f);  // (px + 0.5) / density
    engine::Platform::Values().dpi = 500;  // read once per process
    EXPECT_FLOAT_EQ(UI::DisplayMetricsUtil::Density(), 2.625f);
}

TEST_F(ScreenUtilityTest, AScreenWithoutADensityCountsAsTheReferenceOne) {
    engine::Platform::Values().dpi = 0;
    EXPECT_FLOAT_EQ(UI::DisplayMetricsUtil::Density(), 1.0f);
}

TEST_F(ScreenUtilityTest, VersionChecksLookOnlyAtTheirOwnPlatform) {
    auto& p = engine::Platform::Values();
    p.operatingSystem = "iPhone OS 14.5.1";
    p.runtimePlatform = engine::RuntimePlatform::Android;
    EXPECT_FALSE(PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform::IPhonePlayer, "14.5"));
    p.runtimePlatform = engine::RuntimePlatform::IPhonePlayer;
    EXPECT_EQ(PlatformUtility::GetOSVersion(), (std::vector<int>{14, 5, 1}));
    EXPECT_TRUE(PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform::IPhonePlayer, "14.5"));
    EXPECT_FALSE(PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform::IPhonePlayer, "15"));
    p.operatingSystem = "no version here";
    engine::LogCapture log;
    EXPECT_FALSE(PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform::IPhonePlayer, "14.5"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot extract OS version from string: no version here"));
}

}  // namespace
}  // namespace Corvane
