#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/render/sprites.h"
#include "engine/render/vector_shapes.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

using testing::UiWorld;

float TriangleArea(const std::vector<UIVertex>& v, const std::vector<uint32_t>& idx) {
    float area = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector2 a(v[idx[i]].position), b(v[idx[i + 1]].position), c(v[idx[i + 2]].position);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

struct Bounds2 {
    Vector2 lo{1e9f}, hi{-1e9f};
};
Bounds2 BoundsOf(const std::vector<UIVertex>& v) {
    Bounds2 b;
    for (const UIVertex& x : v) {
        b.lo = glm::min(b.lo, Vector2(x.position));
        b.hi = glm::max(b.hi, Vector2(x.position));
    }
    return b;
}

class ImageTest : public ::testing::Test {
  protected:
    UiWorld world;
    Canvas& canvas = world.MakeCanvas("Canvas");
    Image& image = UiWorld::MakeImage("Image", canvas.transform(), {100, 100});
    void Build() { image.BuildGeometry(1.0f); }
};

TEST_F(ImageTest, FilledImagesCoverTheShareOfTheirRectangleTheFillAmountAsks) {
    image.SetType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 lo, hi;  // bounds of what is drawn, the rectangle running from -50 to 50
        float area;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.3f, {-50, -50}, {-20, 50}, 3000},
        {Image::FillMethod::Horizontal, 1, true, 0.3f, {20, -50}, {50, 50}, 3000},
        {Image::FillMethod::Vertical, 1, true, 0.25f, {-50, 25}, {50, 50}, 2500},
        // From the top, clockwise: a quarter is the upper-right quarter.
        {Image::FillMethod::Radial360, 2, true, 0.25f, {0, 0}, {50, 50}, 2500},
        // From the top, the other way: the upper-left quarter.
        {Image::FillMethod::Radial360, 2, false, 0.25f, {-50, 0}, {0, 50}, 2500},
        // From the bottom, clockwise: lower-left first.
        {Image::FillMethod::Radial360, 0, true, 0.25f, {-50, -50}, {0, 0}, 2500},
        {Image::FillMethod::Radial360, 2, true, 0.5f, {0, -50}, {50, 50}, 5000},
        {Image::FillMethod::Radial360, 2, true, 1.0f, {-50, -50}, {50, 50}, 10000},
        // Half of a half circle about the bottom edge's middle, clockwise from the left: the left half.
        {Image::FillMethod::Radial180, 0, true, 0.5f, {-50, -50}, {0, 50}, 5000},
        // A quarter turn about the lower-left corner, clockwise from the left edge: up to the diagonal.
        {Image::FillMethod::Radial90, 0, true, 0.5f, {-50, -50}, {50, 50}, 5000},
    };
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        Build();
        Bounds2 b = BoundsOf(image.vertices());
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                          << " clockwise " << c.clockwise << " amount " << c.amount);
        EXPECT_NEAR(b.lo.x, c.lo.x, 1e-3);
        EXPECT_NEAR(b.lo.y, c.lo.y, 1e-3);
        EXPECT_NEAR(b.hi.x, c.hi.x, 1e-3);
        EXPECT_NEAR(b.hi.y, c.hi.y, 1e-3);
        EXPECT_NEAR(TriangleArea(image.vertices(), image.indices()), c.area, 0.5f);
    }
}

TEST_F(ImageTest, TheFillAmountIsKeptBetweenZeroAndOne) {
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    Build();
    EXPECT_TRUE(image.indices().empty());
}

TEST_F(ImageTest, ASlicedImageKeepsItsFrameAndStretchesItsMiddle) {
    image.SetSprite("rounded_rect");  // a 24 pixel frame
    image.SetType(Image::Type::Sliced);
    image.rectTransform()->SetSizeDelta({200, 60});
    Build();
    EXPECT_EQ(image.indices().size(), 9u * 6u);
    std::vector<float> xs;
    for (const UIVertex& v : image.vertices()) {
        if (std::find(xs.begin(), xs.end(), v.position.x) == xs.end())
            xs.push_back(v.position.x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-100, -76, 76, 100}));
    image.SetFillCenter(false);
    Build();
    EXPECT_EQ(image.indices().size(), 8u * 6u);
    // Smaller than its frame: the frame shrinks to fit, and the middle pieces vanish.
    image.rectTransform()->SetSizeDelta({30, 30});
    Build();
    EXPECT_NEAR(TriangleArea(image.vertices(), image.indices()), 900, 0.5f);
    EXPECT_EQ(image.indices().size(), 4u * 6u);
}

// The sprite table lives as long as the process: a name of its own for every run of a test, so a repeated run
// still meets a name for the first time.
std::string FreshSpriteName(const std::string& stem) {
    static int runs = 0;
    return stem + "_" + std::to_string(++runs);
}

TEST_F(ImageTest, AnUnknownSpriteWarnsOnceAndDrawsWhite) {
    const std::string name = FreshSpriteName("no_such_sprite");
    LogCapture log;
    image.SetSprite(name);
    image.SetSprite(name);
    EXPECT_EQ(image.sprite(), Sprites::White());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(name));
}

TEST_F(ImageTest, AGameMayAddSpritesOfItsOwn) {
    const std::string name = FreshSpriteName("test_ribbon");
    const Sprite* ribbon = Sprites::Register(name, 40, 20, Vector4(0), [](ShapeCanvas& c) {
        c.Fill([](const Vector2& p) { return sdf::Box(p, {20, 10}, {18, 8}); }, Color::White());
    });
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(Sprites::Find(name), ribbon);
    EXPECT_EQ(ribbon->size, Vector2(40, 20));
    EXPECT_EQ(Sprites::Register(name, 4, 4, Vector4(0), [](ShapeCanvas&) {}), nullptr);
}

TEST_F(ImageTest, EverySpriteOfTheTableIsDrawnIntoTheAtlas) {
    for (const std::string& name : Sprites::Names()) {
        const Sprite* s = Sprites::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->size.x, 0) << name;
        EXPECT_LT(s->uv.x, s->uv.z) << name;
    }
    EXPECT_NE(Sprites::RankIcon(0), Sprites::RankIcon(Sprites::kRankIconCount - 1));
    EXPECT_EQ(Sprites::RankIcon(99), Sprites::RankIcon(Sprites::kRankIconCount - 1));
}

}  // namespace
}  // namespace engine
