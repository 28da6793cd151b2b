#include "engine/core/color.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;

TEST(ColorTest, HueSaturationAndValueGiveTheOpaqueColourOfThatSectorOfTheWheel) {
    struct Case {
        float h, s, v;
        Color expected;
    };
    const Case cases[] = {
        {0, 1, 1, Color(1, 0, 0)},           {1.0f / 6, 1, 1, Color(1, 1, 0)}, {2.0f / 6, 1, 1, Color(0, 1, 0)},
        {3.0f / 6, 1, 1, Color(0, 1, 1)},    {4.0f / 6, 1, 1, Color(0, 0, 1)}, {5.0f / 6, 1, 1, Color(1, 0, 1)},
        {1, 1, 1, Color(1, 0, 0)},           {0.25f, 0, 0.5f, Color(0.5f, 0.5f, 0.5f)},
        {0.5f, 1, 0, Color(0, 0, 0)},        {1.0f / 12, 1, 1, Color(1, 0.5f, 0)},
    };
    for (const Case& c : cases) {
        const Color got = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_EQ(got, c.expected) << c.h << " " << c.s << " " << c.v << " gave " << got.r << " " << got.g << " "
                                   << got.b;
        EXPECT_FLOAT_EQ(got.a, 1);
    }
}

}  // namespace
