/*
 * Checks the parser from both sides: one long command line whose values must all arrive in their
 * fields, then a table of short ones that must each fail with a reason.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryFlag) {
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--frames", "300", "--matches",
                                  "3", "--screenshot", "a.png", "--window", "320x480", "--sdk", "s.json",
                                  "--language", "ja", "--development"},
                                 &error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_EQ(cl->seed, 42u);
    EXPECT_EQ(cl->frames, 300);
    EXPECT_EQ(cl->matches, 3);
    EXPECT_EQ(cl->screenshot, "a.png");
    EXPECT_EQ(cl->windowWidth, 320);
    EXPECT_EQ(cl->windowHeight, 480);
    EXPECT_EQ(cl->sdkFile, "s.json");
    EXPECT_EQ(cl->language, "ja");
    EXPECT_TRUE(cl->development);
    EXPECT_FALSE(CommandLine::Parse({}, &error)->development) << "the release build unless asked";
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
    // Missing values, an empty directory, an unlisted language and numbers that break a rule:
    // "12x" has a character left over, 0 matches is under the minimum of 1, and "0x960" splits
    // into a width of 0, under 64.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--seed"},           {"--seed", "-1"},      {"--frames", "12x"},
        {"--matches", "0"},   {"--window", "540"},  {"--window", "0x960"}, {"--language", "fr"},
        {"--data-dir", ""},   {"--screenshot"},
    };
    for (const auto& args : bad) {
        // Fresh for each case, so a reason left by an earlier one can't satisfy the check below.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
