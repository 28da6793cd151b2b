#include "engine/time/time_span.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using engine::TimeSpan;

struct FromCase {
    const char* name;
    TimeSpan (*from)(double);
    double value;
    int64_t ticks;
};

TEST(TimeSpan, FromUnitsRoundToTheNearestMillisecondWithHalvesAwayFromZero) {
    const FromCase cases[] = {
        {"0.4 ms", TimeSpan::FromMilliseconds, 0.4, 0},
        {"0.5 ms", TimeSpan::FromMilliseconds, 0.5, 10'000},
        {"-0.5 ms", TimeSpan::FromMilliseconds, -0.5, -10'000},
        {"1.4999 ms", TimeSpan::FromMilliseconds, 1.4999, 10'000},
        {"0.0004 s", TimeSpan::FromSeconds, 0.0004, 0},
        {"0.0005 s", TimeSpan::FromSeconds, 0.0005, 10'000},
        {"1.0004 s", TimeSpan::FromSeconds, 1.0004, 10'000'000},
        {"-2.5 min", TimeSpan::FromMinutes, -2.5, -1'500'000'000},
        {"1.5 h", TimeSpan::FromHours, 1.5, 54'000'000'000},
        {"1 / 3 h", TimeSpan::FromHours, 1.0 / 3.0, 12'000'000'000},
        {"1.5 d", TimeSpan::FromDays, 1.5, 1'296'000'000'000},
        {"1e-9 d", TimeSpan::FromDays, 1e-9, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.from(c.value).Ticks(), c.ticks) << c.name;
    }
}

TEST(TimeSpan, FromUnitsRefuseNotANumberAndWhatDoesNotFit) {
    EXPECT_THROW(TimeSpan::FromSeconds(NAN), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromMilliseconds(-INFINITY), std::overflow_error);
    EXPECT_NO_THROW(TimeSpan::FromDays(10'000'000));
}

TEST(TimeSpan, ComponentsAndTotalsCarryTheSign) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    const TimeSpan negative = -span;
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Milliseconds(), -5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 90, 0).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 90, 0).TotalMinutes(), 90.0);
    EXPECT_DOUBLE_EQ(TimeSpan(-36, 0, 0).TotalDays(), -1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMilliseconds(1500).TotalSeconds(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(1).TotalMilliseconds(), 0.0001);
}

TEST(TimeSpan, ArithmeticAndOrder) {
    EXPECT_EQ(TimeSpan(0, 1, 0) + TimeSpan(0, 0, 30), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan(0, 1, 0) - TimeSpan(0, 2, 0), -TimeSpan(0, 1, 0));
    EXPECT_LT(TimeSpan(0, 59, 59), TimeSpan(1, 0, 0));
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), std::overflow_error);
    EXPECT_THROW(-TimeSpan::MinValue, std::overflow_error);
    EXPECT_THROW(TimeSpan(INT32_MAX, INT32_MAX, 0, 0), std::out_of_range);
}

struct TextCase {
    TimeSpan span;
    const char* format;
    const char* text;
};

TEST(TimeSpan, WritesTheInvariantTexts) {
    const TextCase cases[] = {
        {TimeSpan::Zero, "c", "00:00:00"},
        {TimeSpan(0, 0, 30), "c", "00:00:30"},
        {-TimeSpan(0, 1, 0), "c", "-00:01:00"},
        {TimeSpan(1, 2, 3, 4, 500), "c", "1.02:03:04.5000000"},
        {TimeSpan(1), "c", "00:00:00.0000001"},
        {TimeSpan::MaxValue, "c", "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "c", "-10675199.02:48:05.4775808"},
        {TimeSpan(1, 2, 3), "hh\\:mm\\:ss", "01:02:03"},
        {TimeSpan(1, 2, 0, 0), "hh\\:mm\\:ss", "02:00:00"},
        {-TimeSpan(0, 0, 5), "hh\\:mm\\:ss", "00:00:05"},
        {TimeSpan::FromSeconds(59.9), "hh\\:mm\\:ss", "00:00:59"},
        {TimeSpan(0, 2, 5), "mm\\:ss", "02:05"},
        {TimeSpan(0, 2, 5), "%m", "2"},
        {TimeSpan(3, 4, 0, 0), "d\\.hh", "3.04"},
        {TimeSpan::FromMilliseconds(1050), "ss\\.fff", "01.050"},
        {TimeSpan::FromMilliseconds(1050), "ss\\.FFF", "01.05"},
        {TimeSpan::FromSeconds(1), "s'.'FFF", "1."},
        {TimeSpan(0, 10, 0), "'T-'mm", "T-10"},
        {TimeSpan(1, 2, 3), "g", "1:02:03"},
        {TimeSpan(2, 1, 2, 3, 400), "g", "2:1:02:03.4"},
        {TimeSpan(1, 2, 3), "G", "0:01:02:03.0000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.span.ToString(c.format), c.text) << c.format << " of " << c.span.Ticks();
    }
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 500).ToString(), "1.02:03:04.5000000");
}

TEST(TimeSpan, RefusesFormatsItDoesNotKnow) {
    for (const char* format : {"hh:mm", "hhh", "x", "fffffffff", "'open", "\\", "%"}) {
        EXPECT_THROW(TimeSpan(1, 2, 3).ToString(format), std::invalid_argument) << format;
    }
}

}  // namespace
