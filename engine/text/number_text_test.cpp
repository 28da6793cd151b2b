#include "engine/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(NumberText, FloatsAreWrittenAsTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {3.0f, "3"},
        {-60.0f, "-60"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1e10f, "1E+10"},
        {1e9f, "1E+09"},
        {123456789.0f, "123456790"},
        {16777216.0f, "16777216"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.0f / 3.0f, "0.33333334"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.5e-45f, "1E-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
    }
}

TEST(NumberText, DoublesSwitchToScientificFormBeyondSeventeenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.5, "1.5"},
        {1e15, "1000000000000000"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {1.0 / 3.0, "0.3333333333333333"},
        {6.859, "6.859"},
        {-1.2345e-7, "-1.2345E-07"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDouble(c.value), c.text) << c.text;
    }
}

TEST(NumberText, EveryWrittenFloatReadsBackToTheSameBits) {
    const float values[] = {0.1f, 1e10f, -3.75f, 1.17549435e-38f, 1.4e-45f, 3.4028235e38f, 12345.678f, 0.3f};
    for (float value : values) {
        float back = 0;
        ASSERT_TRUE(TryParseFloat(FormatFloat(value), back)) << FormatFloat(value);
        EXPECT_EQ(back, value) << FormatFloat(value);
    }
}

TEST(NumberText, IntegersParseWithSignAndWhiteSpaceButNotBeyondTheirRange) {
    struct Case {
        const char* text;
        bool parses;
        int32_t value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {"  -7\t", true, -7},
        {"+13", true, 13},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1.0", false, 0},
        {"1 2", false, 0},
        {"- 1", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 99;
        EXPECT_EQ(TryParseInt(c.text, value), c.parses) << c.text;
        EXPECT_EQ(value, c.parses ? c.value : 99) << c.text;
    }
    int64_t big = 0;
    EXPECT_TRUE(TryParseLong("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(TryParseLong("9223372036854775808", big));
    EXPECT_EQ(FormatLong(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FormatInt(-5), "-5");
}

TEST(NumberText, FloatingTextsParseInTheInvariantForm) {
    struct Case {
        const char* text;
        bool parses;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"1.5", true, 1.5},
        {" -0.25 ", true, -0.25},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"1E+10", true, 1e10},
        {"1e-05", true, 1e-5},
        {"+2", true, 2.0},
        {"Infinity", true, inf},
        {"-infinity", true, -inf},
        {"1e400", true, inf},
        {"-1e99999999999", true, -inf},
        {"1e-400", true, 0.0},
        {"1,5", false, 0},
        {".", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"", false, 0},
        {"0x1p3", false, 0},
        {"1.5f", false, 0},
    };
    for (const auto& c : cases) {
        double value = 99;
        EXPECT_EQ(TryParseDouble(c.text, value), c.parses) << c.text;
        EXPECT_EQ(value, c.parses ? c.value : 99) << c.text;
    }
    double nan = 0;
    EXPECT_TRUE(TryParseDouble("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
    float huge = 0;
    EXPECT_TRUE(TryParseFloat("1e39", huge));
    EXPECT_EQ(huge, std::numeric_limits<float>::infinity());
}

TEST(NumberText, TruthValuesAreTrueOrFalseInAnyCase) {
    struct Case {
        const char* text;
        bool parses;
        bool value;
    };
    const Case cases[] = {
        {"True", true, true}, {"false", true, false}, {" TRUE ", true, true}, {"fAlSe", true, false},
        {"1", false, false},  {"yes", false, false},  {"", false, false},     {"Truex", false, false},
    };
    for (const auto& c : cases) {
        bool value = false;
        EXPECT_EQ(TryParseBool(c.text, value), c.parses) << c.text;
        if (c.parses) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace engine

namespace {

TEST(NumberText, TenthsRoundHalvesAwayFromZeroAndCutDownAsTheDecimalReads) {
    struct Case {
        float value;
        const char* nearest;
        const char* down;
    };
    for (const Case& c : {Case{2.3f, "2.3", "2.3"}, Case{2.57f, "2.6", "2.5"}, Case{0.25f, "0.3", "0.2"},
                          Case{0.05f, "0.1", "0.0"}, Case{1234.56f, "1234.6", "1234.5"}, Case{3.0f, "3.0", "3.0"},
                          Case{0.0f, "0.0", "0.0"}, Case{-0.25f, "-0.3", "-0.3"}, Case{-2.3f, "-2.3", "-2.3"},
                          Case{9.99f, "10.0", "9.9"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(engine::FormatTenths(c.value), c.nearest);
        EXPECT_EQ(engine::FormatTenthsDown(c.value), c.down);
    }
}

}  // namespace
