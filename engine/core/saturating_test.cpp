#include "engine/core/saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace engine {
namespace {

TEST(SaturatingAdd, HoldsAtTheLimitsInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int a, b, sum;
    };
    for (const Case& c : {Case{2, 3, 5}, Case{kMax, 1, kMax}, Case{kMax - 1, 1, kMax}, Case{kMax, kMax, kMax},
                          Case{kMin, -1, kMin}, Case{kMax, -1, kMax - 1}, Case{-5, 2, -3}}) {
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
    EXPECT_EQ(SaturatingAdd(std::numeric_limits<int64_t>::max(), int64_t{1}), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace engine
