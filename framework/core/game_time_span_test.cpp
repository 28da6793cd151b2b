#include "framework/core/game_time_span.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/json/json.h"

namespace {

using engine::TimeSpan;
using Unit = GameTimeSpan::TimeUnit;

struct ParseCase {
    const char* text;
    Unit unit;
    float value;
};

TEST(GameTimeSpan, ReadsANumberAndAUnitWordInAnyCaseAndSpacing) {
    const ParseCase cases[] = {
        {"12h", Unit::Hours, 12},
        {"12 hours", Unit::Hours, 12},
        {"12HOURS", Unit::Hours, 12},
        {"  1.5h  ", Unit::Hours, 1.5f},
        {"10 minutes", Unit::Minutes, 10},
        {"-5 minutes", Unit::Minutes, -5},
        {"2w", Unit::Weeks, 2},
        {"1 Week", Unit::Weeks, 1},
        {"3 days", Unit::Days, 3},
        {"30 secs", Unit::Seconds, 30},
        {"250ms", Unit::Milliseconds, 250},
        {"250 MilliSeconds", Unit::Milliseconds, 250},
        {"7 mseconds", Unit::Milliseconds, 7},
        {".5h", Unit::Hours, 0.5f},
        {"5.h", Unit::Hours, 5},
        {"1.5 days.", Unit::Days, 1.5f},
        // Every copy of the number is removed, wherever it stands.
        {"10m10", Unit::Minutes, 10},
        {"10 m 10", Unit::Minutes, 10},
        // Unicode white space is trimmed; the two non-ASCII capitals with ASCII lower cases are lowered.
        {"\xE3\x80\x80" "12h\xC2\xA0", Unit::Hours, 12},
        {"2 wee\xE2\x84\xAAs", Unit::Weeks, 2},
    };
    for (const auto& c : cases) {
        GameTimeSpan parsed;
        ASSERT_TRUE(GameTimeSpan::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.Unit(), c.unit) << c.text;
        EXPECT_EQ(parsed.Value(), c.value) << c.text;
        EXPECT_EQ(GameTimeSpan::Parse(c.text).Unit(), c.unit) << c.text;
    }
}

TEST(GameTimeSpan, AZeroNumberIsZeroWhateverFollows) {
    for (const char* text : {"0 weeks", "0 fortnights", "-0 s", "0.000", "0", "0.", "0." "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001 eons"}) {
        GameTimeSpan parsed(Unit::Days, 3);
        EXPECT_TRUE(GameTimeSpan::TryParse(text, parsed)) << text;
        EXPECT_EQ(parsed.Unit(), Unit::Seconds) << text;
        EXPECT_EQ(parsed.Value(), 0.0f) << text;
    }
}

TEST(GameTimeSpan, RefusesTextsThatAreNotTimeSpans) {
    for (const char* text : {"12 hrs", "1.5.2 days", "-", ".", "- 5 min", "h12", "", "   ", "12", "5 fortnights",
                             "--5m", "5-m", "12 h h", "1e3 s", "+5 s", "5 s\xE2\x80\x8B",
                             "1000000000000000000000000000000000000000 s"}) {
        GameTimeSpan parsed(Unit::Days, 3);
        EXPECT_FALSE(GameTimeSpan::TryParse(text, parsed)) << text;
        EXPECT_EQ(parsed.Unit(), Unit::Seconds) << text;
        EXPECT_EQ(parsed.Value(), 0.0f) << text;
        EXPECT_THROW(GameTimeSpan::Parse(text), std::invalid_argument) << text;
    }
}

TEST(GameTimeSpan, BecomesAPlatformSpanRoundedToTheMillisecond) {
    EXPECT_EQ(GameTimeSpan(Unit::Weeks, 2).ToTimeSpan(), TimeSpan(14, 0, 0, 0));
    EXPECT_EQ(GameTimeSpan(Unit::Hours, 1.5f).ToTimeSpan(), TimeSpan(1, 30, 0));
    EXPECT_EQ(GameTimeSpan(Unit::Milliseconds, 0.5f).ToTimeSpan(), TimeSpan::FromMilliseconds(1));
    // Weeks go through days as value × 7 in single precision: 0.1f × 7 is 0.69999999 days, not 0.70000001.
    EXPECT_EQ(GameTimeSpan(Unit::Weeks, 0.1f).ToTimeSpan(), TimeSpan::FromMilliseconds(60'479'999));
    const GameTimeSpan underHalfAMillisecond[] = {
        {Unit::Weeks, 0.4f / 604'800'000}, {Unit::Days, 0.4f / 86'400'000}, {Unit::Hours, 0.4f / 3'600'000},
        {Unit::Minutes, 0.4f / 60'000},    {Unit::Seconds, 0.0004f},        {Unit::Milliseconds, -0.4f},
    };
    for (const auto& span : underHalfAMillisecond) {
        EXPECT_EQ(span.ToTimeSpan(), TimeSpan::Zero) << span.ToString();
    }
    EXPECT_EQ(GameTimeSpan(static_cast<Unit>(9), 5).ToTimeSpan(), TimeSpan::Zero);
    EXPECT_EQ(GameTimeSpan(TimeSpan::FromSeconds(90)).Unit(), Unit::Seconds);
    EXPECT_EQ(GameTimeSpan(TimeSpan::FromSeconds(90)).Value(), 90.0f);
}

TEST(GameTimeSpan, ValuesBeyondASpansRangeSaturate) {
    EXPECT_EQ(GameTimeSpan(Unit::Weeks, 3e38f).ToTimeSpan(), TimeSpan::MaxValue);
    EXPECT_EQ(GameTimeSpan(Unit::Seconds, -3e38f).ToTimeSpan(), TimeSpan::MinValue);
    EXPECT_GT(GameTimeSpan(Unit::Days, 1e30f).CompareTo(GameTimeSpan::OneYear), 0);
}

TEST(GameTimeSpan, ConvertsBetweenUnits) {
    EXPECT_FLOAT_EQ(GameTimeSpan(Unit::Minutes, 90).ToTimeUnit(Unit::Hours), 1.5f);
    EXPECT_FLOAT_EQ(GameTimeSpan(Unit::Days, 14).ToTimeUnit(Unit::Weeks), 2.0f);
    EXPECT_FLOAT_EQ(GameTimeSpan(Unit::Hours, 1).ToTimeUnit(Unit::Milliseconds), 3'600'000.0f);
    EXPECT_FLOAT_EQ(GameTimeSpan(Unit::Hours, 2).ToTotalSeconds(), 7200.0f);
    EXPECT_EQ(GameTimeSpan(Unit::Hours, 2).ToTimeUnit(static_cast<Unit>(-1)), 0.0f);
    GameTimeSpan span(Unit::Hours, 2);
    span.ConvertToSeconds();
    EXPECT_EQ(span.Unit(), Unit::Seconds);
    EXPECT_EQ(span.Value(), 7200.0f);
}

struct ProperCase {
    GameTimeSpan span;
    Unit unit;
    float value;
};

TEST(GameTimeSpan, PicksTheUnitThatReadsWell) {
    const ProperCase cases[] = {
        {{Unit::Days, 1}, Unit::Hours, 24},
        {{Unit::Hours, 3}, Unit::Minutes, 180},
        {{Unit::Days, 7}, Unit::Weeks, 1},
        {{Unit::Hours, 36}, Unit::Days, 1.5f},
        {{Unit::Hours, -48}, Unit::Days, -2},
        {{Unit::Minutes, 4}, Unit::Minutes, 4},
        {{Unit::Minutes, 3}, Unit::Seconds, 180},
        {{Unit::Seconds, 0.2f}, Unit::Seconds, 0.2f},
        {{Unit::Seconds, 0.1f}, Unit::Milliseconds, 100},
        {GameTimeSpan::Zero, Unit::Milliseconds, 0},
    };
    for (const auto& c : cases) {
        GameTimeSpan span = c.span;
        span.ConvertToProperTimeUnit();
        EXPECT_EQ(span.Unit(), c.unit) << c.span.ToString();
        EXPECT_FLOAT_EQ(span.Value(), c.value) << c.span.ToString();
    }
}

TEST(GameTimeSpan, ComparesAndHashesByDuration) {
    EXPECT_EQ(GameTimeSpan(Unit::Weeks, 2), GameTimeSpan(Unit::Days, 14));
    EXPECT_TRUE(GameTimeSpan(Unit::Hours, 1).Equals(GameTimeSpan(Unit::Minutes, 60)));
    EXPECT_TRUE(GameTimeSpan(Unit::Hours, 1).Equals(TimeSpan(1, 0, 0)));
    EXPECT_GT(GameTimeSpan(Unit::Minutes, 90).CompareTo(GameTimeSpan(Unit::Hours, 1)), 0);
    EXPECT_LT(GameTimeSpan(Unit::Minutes, 30).CompareTo(TimeSpan(1, 0, 0)), 0);
    EXPECT_EQ(GameTimeSpan::Zero, GameTimeSpan());
    EXPECT_LT(GameTimeSpan(Unit::Seconds, 59), GameTimeSpan(Unit::Minutes, 1));
    EXPECT_EQ(GameTimeSpan(Unit::Hours, 1).GetHashCode(), GameTimeSpan(Unit::Seconds, 3600).GetHashCode());
    std::unordered_set<GameTimeSpan> set = {GameTimeSpan(Unit::Days, 1), GameTimeSpan(Unit::Hours, 24)};
    EXPECT_EQ(set.size(), 1u);
}

struct TextCase {
    GameTimeSpan span;
    const char* text;
};

TEST(GameTimeSpan, WritesTheValueAsAGroupedWholeNumberAndTheUnitName) {
    const TextCase cases[] = {
        {{Unit::Hours, 1.5f}, "2Hours"},
        {{Unit::Seconds, 1500}, "1,500Seconds"},
        {{Unit::Minutes, 2.5f}, "3Minutes"},
        {{Unit::Minutes, -2.5f}, "-3Minutes"},
        {{Unit::Seconds, 0.4f}, "0Seconds"},
        {{Unit::Seconds, -0.4f}, "0Seconds"},
        {{Unit::Milliseconds, 0.5f}, "1Milliseconds"},
        {{Unit::Days, 999.5f}, "1,000Days"},
        {{Unit::Weeks, -1234567.0f}, "-1,234,567Weeks"},
        {{Unit::Days, 123456789.0f}, "123,456,800Days"},  // a float keeps 7 significant digits
        {{Unit::Seconds, 1e10f}, "10,000,000,000Seconds"},
        {GameTimeSpan::Zero, "0Seconds"},
        {GameTimeSpan::OneYear, "365Days"},
        {{static_cast<Unit>(9), 5}, "59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.span.ToString(), c.text);
    }
}

TEST(GameTimeSpan, StoresItsUnitAsANumberBesideItsValue) {
    EXPECT_EQ(engine::ToJson(GameTimeSpan(Unit::Hours, 12)), R"({"unit":2,"value":12.0})");
    GameTimeSpan read;
    ASSERT_TRUE(engine::FromJsonOverwrite(R"({"unit":3,"value":1.5})", read));
    EXPECT_EQ(read.Unit(), Unit::Minutes);
    EXPECT_EQ(read.Value(), 1.5f);
    GameTimeSpan kept(Unit::Days, 2);
    ASSERT_TRUE(engine::FromJsonOverwrite(R"({"value":"soon"})", kept));
    EXPECT_EQ(kept.Unit(), Unit::Days);
    EXPECT_EQ(kept.Value(), 2.0f);
}

}  // namespace
