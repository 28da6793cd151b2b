// The user interface drawn for real (OpenGL on the offscreen driver) and compared with small golden images.

#include <gtest/gtest.h>

#include "engine/render/font_library.h"
#include "engine/ui/ui_test_support.h"
#include "engine/window/offscreen_test_support.h"

namespace engine {
namespace {

using testing::UiWorld;

class UiScreenshotTest : public ::testing::Test {
  protected:
    void Open(int width, int height) {
        window = testing::OpenOffscreenWindow(width, height, &why);
        if (!window) {
            GTEST_SKIP() << "no offscreen OpenGL: " << why;
        }
        window->PumpEvents();
        world.loop.RemoveSystem(world.renderer);
        drawn = std::make_unique<RenderSystem>(world.scene, window->backend());
        world.loop.AddSystem(*drawn);
        w = width;
        h = height;
    }
    void TearDown() override {
        if (drawn)
            world.loop.RemoveSystem(*drawn);
    }
    std::vector<uint8_t> Shot() {
        world.Frame();
        std::vector<uint8_t> rgba;
        int rw = 0, rh = 0;
        EXPECT_TRUE(window->backend().ReadPixels(rgba, rw, rh));
        return rgba;
    }
    std::string why;
    std::unique_ptr<Window> window;
    UiWorld world{1, 1};
    std::unique_ptr<RenderSystem> drawn;
    int w = 0, h = 0;
};

TEST_F(UiScreenshotTest, ARadialFillAndABarMatchTheirGoldenImage) {
    Open(96, 96);
    Canvas& canvas = world.MakeCanvas("Canvas");
    Image& back = UiWorld::MakeImage("Back", canvas.transform(), {0, 0});
    back.rectTransform()->Stretch();
    back.SetColor(Color(0.12f, 0.14f, 0.22f));
    Image& clock = UiWorld::MakeImage("Clock", canvas.transform(), {64, 64}, {0, 10});
    clock.SetSprite("circle");
    clock.SetType(Image::Type::Filled);
    clock.SetFillMethod(Image::FillMethod::Radial360);
    clock.SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    clock.SetFillAmount(0.625f);
    clock.SetColor(Color(1.0f, 0.55f, 0.1f));
    Image& bar = UiWorld::MakeImage("Bar", canvas.transform(), {80, 10}, {0, -34});
    bar.SetSprite("pill");
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    bar.SetFillAmount(0.4f);
    bar.SetColor(Color(0.3f, 0.9f, 0.5f));
    std::vector<uint8_t> rgba = Shot();
    // Upper right is filled, the upper left (the last eighth... three eighths) is not.
    EXPECT_GT(testing::PixelAt(rgba, w, 60, 28).r, 0.9f);
    EXPECT_LT(testing::PixelAt(rgba, w, 36, 28).r, 0.3f);
    EXPECT_GT(testing::PixelAt(rgba, w, 16, 82).g, 0.8f);
    EXPECT_LT(testing::PixelAt(rgba, w, 80, 82).g, 0.3f);
    testing::ExpectMatchesGolden(rgba, w, h, __FILE__, "radial_fill");
}

TEST_F(UiScreenshotTest, TextInEnglishJapaneseAndChineseMatchesItsGoldenImage) {
    if (!FontLibrary::Shared().available()) {
        GTEST_SKIP() << "the fonts are not installed";
    }
    Open(160, 96);
    Canvas& canvas = world.MakeCanvas("Canvas");
    Image& back = UiWorld::MakeImage("Back", canvas.transform(), {0, 0});
    back.rectTransform()->Stretch();
    back.SetColor(Color(0.1f, 0.16f, 0.3f));
    const char* lines[] = {"Snowball!", "雪だるま大会", "雪球大战"};
    for (int i = 0; i < 3; ++i) {
        Text& t = UiWorld::Element("Line", canvas.transform(), {150, 28}, {0, 30.0f - 30.0f * i})
                      .gameObject()
                      .AddComponent<Text>();
        t.SetFontSize(20);
        t.SetAlignment(TextAnchor::MiddleCenter);
        t.SetText(lines[i]);
    }
    std::vector<uint8_t> rgba = Shot();
    // Each line leaves ink in its own band.
    for (int band = 0; band < 3; ++band) {
        int ink = 0;
        for (int y = 6 + band * 30; y < 30 + band * 30; ++y) {
            for (int x = 0; x < w; ++x) {
                ink += testing::PixelAt(rgba, w, x, y).r > 0.6f ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 60) << "line " << band;
    }
    testing::ExpectMatchesGolden(rgba, w, h, __FILE__, "three_languages");
}

}  // namespace
}  // namespace engine
