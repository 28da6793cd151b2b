/*
 * Checks the halving on one small frame whose expected bytes are worked out by hand.
 */
#include "game/testing/screenshot_file.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenshotFileTest, AHalvedFrameTakesTheMeanOfEachFourPixelsAndDropsAnOddLastColumn) {
    // 5 x 2 pixels: two blocks of four and a last column that no block covers.
    std::vector<uint8_t> rgba;
    const uint8_t top[5] = {0, 100, 10, 30, 77}, bottom[5] = {200, 101, 20, 40, 77};
    // Green is the complement of red, while blue and alpha are constant, so swapped channels would
    // show up.
    for (const uint8_t* row : {top, bottom})
        for (int x = 0; x < 5; ++x)
            rgba.insert(rgba.end(), {row[x], static_cast<uint8_t>(255 - row[x]), 9, 255});
    const std::vector<uint8_t> half = screenshot_file::Halved(rgba, 5, 2);
    ASSERT_EQ(half.size(), 2u * 1u * 4u);
    EXPECT_EQ(half[0], 100);  // (0 + 100 + 200 + 101) / 4 = 100.25
    // (255 + 155 + 55 + 154) / 4 = 154.75, rounded up; plain truncation would give 154.
    EXPECT_EQ(half[1], 155);
    EXPECT_EQ(half[2], 9);
    EXPECT_EQ(half[3], 255);
    EXPECT_EQ(half[4], 25);  // (10 + 30 + 20 + 40) / 4
    EXPECT_EQ(half[5], 230);
}

}  // namespace
