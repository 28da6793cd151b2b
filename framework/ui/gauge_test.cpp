#include "framework/ui/gauge.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_test_support.h"

namespace {

using Corvane::UI::Gauge;
using engine::Vector2;
using engine::testing::UiWorld;

TEST(GaugeTest, ABarPivotedOnAnEdgeTakesTheRatiosShareOfItsParentAndACentredOneStays) {
    UiWorld world;
    auto& frame = UiWorld::Element("Frame", world.MakeCanvas("Canvas").transform(), {300, 40});
    auto& bar = UiWorld::Element("Bar", frame, {0, 40});
    bar.SetAnchors({0, 0.5f}, {0, 0.5f});
    bar.SetPivot({0, 0.5f});
    auto& gauge = frame.gameObject().AddComponent<Gauge>();
    gauge.bar = &bar;
    world.Frame();

    gauge.SetRatio(0.5f);
    EXPECT_FLOAT_EQ(bar.sizeDelta().x, 150);
    gauge.SetRatio(1.7f);
    EXPECT_FLOAT_EQ(gauge.GetRatio(), 1);
    EXPECT_FLOAT_EQ(bar.sizeDelta().x, 300);

    bar.SetPivot({0.5f, 0});  // now it grows upwards, over the parent's height
    gauge.SetRatio(0.25f);
    EXPECT_FLOAT_EQ(bar.sizeDelta().y, 10);
    EXPECT_FLOAT_EQ(bar.sizeDelta().x, 300);

    bar.SetPivot({0.5f, 0.5f});
    gauge.SetRatio(0.9f);
    EXPECT_EQ(bar.sizeDelta(), Vector2(300, 10));
}

TEST(GaugeTest, WithoutABarOrALabelOnlyTheRatioIsKept) {
    UiWorld world;
    auto& gauge =
        UiWorld::Element("Gauge", world.MakeCanvas("Canvas").transform(), {300, 40}).gameObject().AddComponent<Gauge>();
    gauge.SetRatio(-2);
    gauge.SetLabel("50%");
    EXPECT_FLOAT_EQ(gauge.GetRatio(), 0);
}

}  // namespace
