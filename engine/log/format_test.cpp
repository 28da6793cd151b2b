#include "engine/log/format.h"

#include <gtest/gtest.h>

namespace {

TEST(Format, FillsNumberedHolesInAnyOrder) {
    EXPECT_EQ(engine::Format("{1} before {0}", "a", 2), "2 before a");
    EXPECT_EQ(engine::Format("{0}{0}", 7), "77");
}

TEST(Format, LeavesHolesWithoutArgumentsAndEscapes) {
    EXPECT_EQ(engine::Format("{0} and {1}", "x"), "x and {1}");
    EXPECT_EQ(engine::Format("{{0}} {x}"), "{0} {x}");
}

}  // namespace
