#include "framework/ui/safe_area_bounds.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_test_support.h"
#include "framework/core/application_status_detector.h"

namespace {

using Corvane::ApplicationStatusDetector;
using Corvane::UI::SafeAreaBounds;
using engine::Platform;
using engine::Vector2;
using engine::testing::UiWorld;

// A 1080 x 2400 phone whose safe area leaves 100 pixels at the top.
class SafeAreaBoundsTest : public ::testing::Test {
  protected:
    SafeAreaBoundsTest() { Platform::Values().safeArea = {0, 0, 1080, 2300}; }

    engine::RectTransform& Panel(const std::string& name) {
        auto& rect = UiWorld::Element(name, canvas.transform(), {0, 0});
        rect.Stretch();
        return rect;
    }

    UiWorld world{1080, 2400};
    engine::Canvas& canvas = world.MakeCanvas("Canvas");
};

TEST_F(SafeAreaBoundsTest, AFullScreenContainerBecomesTheSafeAreaAndApplyingAgainChangesNothing) {
    auto& full = Panel("Full");
    auto& bounds = full.gameObject().AddComponent<SafeAreaBounds>();
    auto& inner = Panel("Inner");
    inner.SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    inner.gameObject().AddComponent<SafeAreaBounds>();
    world.Frame();
    EXPECT_EQ(full.anchorMin(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(full.anchorMax().x, 1);
    EXPECT_FLOAT_EQ(full.anchorMax().y, 2300.0f / 2400.0f);
    EXPECT_EQ(inner.anchorMin(), Vector2(0.25f, 0.25f));
    EXPECT_EQ(inner.anchorMax(), Vector2(0.75f, 0.75f));

    bounds.ApplySafeArea();
    EXPECT_EQ(full.anchorMin(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(full.anchorMax().y, 2300.0f / 2400.0f);
}

TEST_F(SafeAreaBoundsTest, OnARotatableScreenTheBoundsFollowEachTurnFromTheAuthoredAnchors) {
    Platform::Values().autorotateLandscapeLeft = true;
    auto& full = Panel("Full");
    full.gameObject().AddComponent<SafeAreaBounds>();
    world.Frame();
    EXPECT_FLOAT_EQ(full.anchorMax().y, 2300.0f / 2400.0f);

    Platform::Values().safeArea = {100, 0, 980, 2400};  // turned: the notch now on the left
    ApplicationStatusDetector::Instance().OnChangeOrientation.Invoke(engine::DeviceOrientation::LandscapeLeft);
    EXPECT_FLOAT_EQ(full.anchorMin().x, 100.0f / 1080.0f);
    EXPECT_FLOAT_EQ(full.anchorMax().y, 1);  // the authored top, no longer cut

    engine::Destroy(&full.gameObject());
    world.Frame();
    EXPECT_EQ(ApplicationStatusDetector::Instance().OnChangeOrientation.ListenerCount(), 0u);
}

}  // namespace
