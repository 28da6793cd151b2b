#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_test_support.h"
#include "engine/window/offscreen_test_support.h"

namespace engine {
namespace {

using testing::UiWorld;

void ExpectCorners(const RectTransform& r, Vector2 lo, Vector2 hi) {
    auto c = r.GetWorldCorners();
    EXPECT_NEAR(c[0].x, lo.x, 1e-3) << r.gameObject().name();
    EXPECT_NEAR(c[0].y, lo.y, 1e-3) << r.gameObject().name();
    EXPECT_NEAR(c[2].x, hi.x, 1e-3) << r.gameObject().name();
    EXPECT_NEAR(c[2].y, hi.y, 1e-3) << r.gameObject().name();
}

// A 1080x1920 screen showing a 540x960 reference layout: one canvas unit is two pixels.
class RectTransformTest : public ::testing::Test {
  protected:
    UiWorld world{1080, 1920};
    Canvas& canvas = world.MakeCanvas("Canvas", {540, 960});
    Transform& root = canvas.transform();
    void SetUp() override { Canvas::ForceUpdateCanvases(); }
};

TEST_F(RectTransformTest, TheRootCanvasCoversTheScreenAtTheScaledSize) {
    auto& r = static_cast<RectTransform&>(root);
    EXPECT_FLOAT_EQ(canvas.scaleFactor, 2.0f);
    EXPECT_EQ(r.rect().size(), Vector2(540, 960));
    ExpectCorners(r, {0, 0}, {1080, 1920});
}

TEST_F(RectTransformTest, RectanglesFollowTheirAnchorsPivotsAndOffsets) {
    // Centred, moved by (10, 20) units.
    RectTransform& centred = UiWorld::Element("Centred", root, {200, 100}, {10, 20});
    ExpectCorners(centred, {560 - 200, 1000 - 100}, {560 + 200, 1000 + 100});

    // Stretched over the parent with a margin: a negative size delta.
    RectTransform& stretched = UiWorld::Element("Stretched", root, {-40, -20});
    stretched.SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(stretched.rect().size(), Vector2(500, 940));
    ExpectCorners(stretched, {40, 20}, {1040, 1900});

    // Pinned to the upper-left corner by its own upper-left corner.
    RectTransform& corner = UiWorld::Element("Corner", root, {100, 50});
    corner.SetAnchors({0, 1}, {0, 1});
    corner.SetPivot({0, 1});
    corner.SetAnchoredPosition({20, -30});
    ExpectCorners(corner, {40, 1920 - 60 - 100}, {240, 1920 - 60});

    // Edges given as offsets from the anchors.
    RectTransform& inset = UiWorld::Element("Inset", root, {0, 0});
    inset.SetAnchors({0, 0}, {1, 1});
    inset.SetOffsetMin({10, 20});
    inset.SetOffsetMax({-30, -40});
    EXPECT_EQ(inset.rect().size(), Vector2(500, 900));
    EXPECT_EQ(inset.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(inset.offsetMax(), Vector2(-30, -40));
    ExpectCorners(inset, {20, 40}, {1020, 1840});

    // A child of a stretched child moves and grows with it.
    RectTransform& nested = UiWorld::Element("Nested", stretched, {0, 0});
    nested.SetAnchors({0.5f, 0}, {1, 0.5f});
    ExpectCorners(nested, {540, 20}, {1040, 960});
    stretched.SetSizeDelta({-140, -20});
    ExpectCorners(nested, {540, 20}, {940, 960});
}

TEST_F(RectTransformTest, SizesPositionsAndScalesCombine) {
    RectTransform& panel = UiWorld::Element("Panel", root, {300, 200});
    panel.SetLocalScale({0.5f, 2.0f, 1});
    RectTransform& child = UiWorld::Element("Child", panel, {100, 10}, {100, 0});
    // Centre at canvas (100*0.5, 0) from the middle; half size (50*0.5, 5*2) units; 2 pixels a unit.
    ExpectCorners(child, {540 + 100 - 50, 960 - 20}, {540 + 100 + 50, 960 + 20});
    // The local z stays when anchored values change.
    child.SetAnchoredPosition3D({0, 0, -50});
    child.SetAnchoredPosition({5, 5});
    EXPECT_FLOAT_EQ(child.localPosition().z, -50);
    EXPECT_EQ(child.anchoredPosition(), Vector2(5, 5));
    // Setting the local position moves the anchored position.
    child.SetLocalPosition({30, 40, -50});
    EXPECT_EQ(child.anchoredPosition(), Vector2(30, 40));
    // A zero scale shrinks everything to the pivot.
    panel.SetLocalScale({0, 0, 0});
    ExpectCorners(child, {540, 960}, {540, 960});
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheAnchoredValues) {
    RectTransform& a = UiWorld::Element("A", root, {200, 200}, {-100, 0});
    RectTransform& b = UiWorld::Element("B", root, {200, 200}, {100, 0});
    RectTransform& item = UiWorld::Element("Item", a, {20, 20}, {10, 10});
    const Vector3 before = item.position();
    item.SetParent(&b, true);
    EXPECT_NEAR(glm::distance(item.position(), before), 0, 1e-3);
    EXPECT_EQ(item.anchoredPosition(), Vector2(-190, 10));
    item.SetParent(&a, false);
    EXPECT_EQ(item.anchoredPosition(), Vector2(-190, 10));
}

TEST(CanvasScalerTest, TheScaleFactorMatchesWidthHeightOrTheirBlend) {
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float expected;
    };
    // A 1080x2400 screen: 1 across, 1.25 down.
    const Case cases[] = {{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1.0f},
                          {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1.25f},
                          {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},
                          {CanvasScaler::ScreenMatchMode::Expand, 0, 1.0f},
                          {CanvasScaler::ScreenMatchMode::Shrink, 0, 1.25f}};
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(1080, 2400, 96), c.expected, 1e-5);
    }
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
    scaler.physicalUnit = CanvasScaler::Unit::Points;
    EXPECT_NEAR(scaler.ComputeScaleFactor(1080, 2400, 144), 2.0f, 1e-5);
}

TEST(CanvasModesTest, ACameraSpaceCanvasFillsTheCameraViewAtItsPlaneDistance) {
    UiWorld world(400, 800);
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 90;
    Canvas& canvas = world.MakeCanvas("Canvas", {200, 400});
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 5;
    RectTransform& corner = UiWorld::Element("Corner", canvas.transform(), {20, 20});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    Canvas::ForceUpdateCanvases();
    // At 5 units the view is 10 high and 5 wide; the corner's upper-right lies at the view's corner.
    auto c = corner.GetWorldCorners();
    EXPECT_NEAR(c[2].x, 2.5f, 1e-4);
    EXPECT_NEAR(c[2].y, 5.0f, 1e-4);
    EXPECT_NEAR(c[2].z, -5.0f, 1e-4);
    Vector3 onScreen = camera.WorldToScreenPoint(c[2]);
    EXPECT_NEAR(onScreen.x, 400, 1e-2);
    EXPECT_NEAR(onScreen.y, 800, 1e-2);
}

// The same layout comes out of a headless frame and of a frame drawn in a window.
TEST(CanvasModesTest, LayoutIsTheSameHeadlessAndInAWindow) {
    auto build = [](Transform& root) {
        RectTransform& panel = UiWorld::Element("Panel", root, {-20, 300});
        panel.SetAnchors({0, 0.5f}, {1, 0.5f});
        RectTransform& label = UiWorld::Element("Label", panel, {0, 40});
        label.SetAnchors({0, 1}, {1, 1});
        label.SetPivot({0.5f, 1});
        return &label;
    };
    std::array<Vector3, 4> headless;
    {
        UiWorld world(270, 480);
        Canvas& canvas = world.MakeCanvas("Canvas", {540, 960});
        RectTransform* label = build(canvas.transform());
        world.Frame();
        headless = label->GetWorldCorners();
    }
    std::string why;
    auto window = testing::OpenOffscreenWindow(270, 480, &why);
    if (!window) {
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    }
    UiWorld world(1, 1);
    window->PumpEvents();  // the window sets the screen size
    world.loop.RemoveSystem(world.renderer);
    RenderSystem drawn(world.scene, window->backend());
    world.loop.AddSystem(drawn);
    Canvas& canvas = world.MakeCanvas("Canvas", {540, 960});
    RectTransform* label = build(canvas.transform());
    world.Frame();
    auto windowed = label->GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::distance(headless[static_cast<size_t>(i)], windowed[static_cast<size_t>(i)]), 0, 1e-4);
    }
    EXPECT_NEAR(windowed[1].y, 240 + 75, 1e-3);
}

}  // namespace
}  // namespace engine
