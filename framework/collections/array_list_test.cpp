#include "framework/collections/array_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Corvane::Collections::ArrayList;

std::vector<int> Elements(const ArrayList<int>& list) { return std::vector<int>(list.begin(), list.end()); }

TEST(ArrayList, GrowsOnceToTwiceItsDefaultCapacityFor257Elements) {
    ArrayList<int> list;
    EXPECT_EQ(list.Capacity(), 256);
    for (int i = 0; i < 257; ++i) {
        list.InsertLast(i);
    }
    EXPECT_EQ(list.Capacity(), 512);
    EXPECT_EQ(list.Count(), 257);
    for (int i = 0; i < 257; ++i) {
        ASSERT_EQ(list[i], i);
    }
}

TEST(ArrayList, InsertAndEraseShiftTheSlotsAfterThem) {
    ArrayList<int> list(1);
    list.InsertLast(1);
    list.InsertLast(2);
    list.InsertLast(3);
    EXPECT_EQ(list.Capacity(), 4);
    list.Insert(1, 9);
    EXPECT_EQ(Elements(list), (std::vector<int>{1, 9, 2, 3}));
    list.Insert(4, 7);  // at the end, growing
    EXPECT_EQ(list.Capacity(), 8);
    list.Erase(0);
    EXPECT_EQ(Elements(list), (std::vector<int>{9, 2, 3, 7}));
    list.EraseLast();
    list[0] = 5;
    EXPECT_EQ(Elements(list), (std::vector<int>{5, 2, 3}));
    EXPECT_EQ(list.Capacity(), 8) << "the list never shrinks";
}

TEST(ArrayList, NeedsACapacityOfAtLeastOne) { EXPECT_THROW(ArrayList<int>(0), std::invalid_argument); }

}  // namespace
