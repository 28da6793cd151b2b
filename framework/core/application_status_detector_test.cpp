#include "framework/core/application_status_detector.h"

#include <gtest/gtest.h>

#include "engine/loop/loop.h"

namespace Corvane {
namespace {

using engine::DateTime;
using engine::DeviceOrientation;
using engine::TimeSpan;

class DetectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::Reset();
        engine::Clock::Set([this] { return now; });
    }
    void TearDown() override {
        engine::Clock::Reset();
        engine::Platform::Reset();
    }
    DateTime now{2026, 12, 27, 10, 0, 0};
    engine::Scene scene;
    engine::Loop loop{scene};
};

TEST_F(DetectorTest, ASecondPauseIsIgnoredAndTheResumeSpanCountsFromTheFirst) {
    auto& detector = ApplicationStatusDetector::Instance();
    EXPECT_EQ(detector.gameObject().name(), "ApplicationStatusDetector");
    int suspends = 0;
    std::vector<TimeSpan> resumes;
    detector.OnSuspend.AddListener([&] { ++suspends; });
    detector.OnResume.AddListener([&](TimeSpan span) { resumes.push_back(span); });
    loop.SetPaused(false);  // a resume with no pause before it: nothing
    detector.OnApplicationPause(false);
    loop.SetPaused(true);
    now = now.AddSeconds(30);
    detector.OnApplicationPause(true);
    now = now.AddSeconds(45);
    loop.SetPaused(false);
    EXPECT_EQ(suspends, 1);
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(resumes[0], TimeSpan::FromSeconds(75));
}

TEST_F(DetectorTest, TheOrientationWatchAdoptsTheFirstDefiniteOrientationAfterFaceUp) {
    auto& p = engine::Platform::Values();
    p.autorotateLandscapeLeft = true;  // portrait and landscape left: rotation is possible
    p.deviceOrientation = DeviceOrientation::FaceUp;
    std::vector<DeviceOrientation> changes;
    auto& detector = ApplicationStatusDetector::Instance();
    detector.OnChangeOrientation.AddListener([&](DeviceOrientation o) { changes.push_back(o); });
    loop.RunFrames(10, 0.05f);
    p.deviceOrientation = DeviceOrientation::Portrait;
    loop.RunFrames(10, 0.05f);
    p.deviceOrientation = DeviceOrientation::FaceDown;  // indefinite: ignored
    loop.RunFrames(10, 0.05f);
    p.deviceOrientation = DeviceOrientation::LandscapeLeft;
    loop.RunFrames(10, 0.05f);
    EXPECT_EQ(changes, (std::vector<DeviceOrientation>{DeviceOrientation::LandscapeLeft}));
}

TEST_F(DetectorTest, NoWatchRunsWhenOnlyOneOrientationRotates) {
    EXPECT_FALSE(ApplicationStatusDetector::IsOrientationRotatable());
    ApplicationStatusDetector::Instance();
    EXPECT_EQ(scene.Routines().Count(), 0u);
    engine::Platform::Values().reachability = engine::NetworkReachability::NotReachable;
    EXPECT_FALSE(ApplicationStatusDetector::HasNetworkConnection());
}

}  // namespace
}  // namespace Corvane
