#include "framework/ui/ui_extensions.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_test_support.h"

namespace {

namespace UX = Corvane::UI::UIExtensions;
using engine::Vector2;
using engine::testing::UiWorld;

TEST(UIExtensionsTest, AnchorsAndPivotsReadAsTheEdgesTheySitOn) {
    UiWorld world;
    auto& rect = UiWorld::Element("Rect", world.MakeCanvas("Canvas").transform(), {100, 100});
    struct Case {
        Vector2 min, max;
        UX::HorizontalEdge h;
        UX::VerticalEdge v;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, UX::HorizontalEdge::Left, UX::VerticalEdge::Bottom},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, UX::HorizontalEdge::Center, UX::VerticalEdge::Middle},
        {{1, 1}, {1, 1}, UX::HorizontalEdge::Right, UX::VerticalEdge::Top},
        {{0, 0}, {1, 1}, UX::HorizontalEdge::Stretch, UX::VerticalEdge::Stretch},
        {{0.2f, 0}, {0.2f, 0.5f}, UX::HorizontalEdge::Custom, UX::VerticalEdge::Custom},
    };
    for (const Case& c : cases) {
        rect.SetAnchors(c.min, c.max);
        EXPECT_EQ(UX::GetHorizontalAnchor(rect), c.h) << c.min.x << ".." << c.max.x;
        EXPECT_EQ(UX::GetVerticalAnchor(rect), c.v) << c.min.y << ".." << c.max.y;
    }
    rect.SetPivot({0, 1});
    EXPECT_EQ(UX::GetHorizontalPivot(rect), UX::HorizontalEdge::Left);
    EXPECT_EQ(UX::GetVerticalPivot(rect), UX::VerticalEdge::Top);
    rect.SetPivot({0.3f, 0.5f});
    EXPECT_EQ(UX::GetHorizontalPivot(rect), UX::HorizontalEdge::Custom);
    EXPECT_EQ(UX::GetVerticalPivot(rect), UX::VerticalEdge::Middle);
}

TEST(UIExtensionsTest, DeltaSizesAreTheOffsetFromTheAnchorsAndSizesTheLaidOutRectangle) {
    UiWorld world;
    auto& canvas = world.MakeCanvas("Canvas");  // the 540 x 960 screen, a unit a pixel
    auto& strip = UiWorld::Element("Strip", canvas.transform(), {-40, 80});
    strip.SetAnchors({0, 0.5f}, {1, 0.5f});
    world.Frame();
    EXPECT_FLOAT_EQ(UX::GetDeltaWidth(strip), -40);
    EXPECT_FLOAT_EQ(UX::GetWidth(strip), 500);
    EXPECT_EQ(UX::GetSize(strip), Vector2(500, 80));
    EXPECT_EQ(&UX::SetDeltaHeight(strip, 120), &strip);
    EXPECT_EQ(UX::GetDeltaSize(strip), Vector2(-40, 120));
    EXPECT_FLOAT_EQ(UX::GetHeight(strip), 120);

    const engine::Rect world_rect = UX::GetWorldRect(strip);
    EXPECT_FLOAT_EQ(world_rect.x, 20);
    EXPECT_FLOAT_EQ(world_rect.y, 420);
    EXPECT_FLOAT_EQ(world_rect.width, 500);
    EXPECT_FLOAT_EQ(world_rect.height, 120);
}

TEST(UIExtensionsTest, RadialCutOffsFillClockwiseFromTheTopAndTheCentredOneTurnsBackByHalfTheArc) {
    UiWorld world;
    engine::Image& clock = UiWorld::MakeImage("Clock", world.MakeCanvas("Canvas").transform(), {60, 60});
    UX::CutOffRadial360Centerized(clock, 0.25f);
    EXPECT_EQ(clock.type(), engine::Image::Type::Filled);
    EXPECT_EQ(clock.fillMethod(), engine::Image::FillMethod::Radial360);
    EXPECT_EQ(clock.fillOrigin(), static_cast<int>(engine::Image::Origin360::Top));
    EXPECT_TRUE(clock.fillClockwise());
    EXPECT_FLOAT_EQ(clock.fillAmount(), 0.25f);
    EXPECT_NEAR(clock.transform().localEulerAngles().z, 45, 1e-3);

    UX::CutOffRadial360Top(clock, 1.5f);
    EXPECT_FLOAT_EQ(clock.fillAmount(), 1);
    EXPECT_NEAR(clock.transform().localEulerAngles().z, 0, 1e-3);
}

}  // namespace
