#include "engine/time/date_time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>
#include <string>

namespace {

using engine::Clock;
using engine::DateTime;
using engine::DayOfWeek;
using engine::FakeClock;
using engine::TimeSpan;

TEST(DateTime, CountsTicksFromTheFirstDayOfTheEra) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime(2000, 2, 29).Ticks(), 630'873'792'000'000'000);
    EXPECT_EQ(DateTime(2026, 12, 27, 11, 33, 42).Ticks(), 639'339'680'220'000'000);
    EXPECT_EQ(DateTime::MaxValue.Ticks(), DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9'999);
}

TEST(DateTime, ComponentsRoundTripAcrossTheCalendar) {
    // Every 997th day with a changing time of day, and the days around the calendar's corners.
    for (int64_t day = 0; day < 3'652'059; day += 997) {
        const DateTime at(day * TimeSpan::TicksPerDay + (day % 86'400) * TimeSpan::TicksPerSecond + day % 1000 * 10'000);
        const DateTime rebuilt(at.Year(), at.Month(), at.Day(), at.Hour(), at.Minute(), at.Second(), at.Millisecond());
        ASSERT_EQ(rebuilt, at) << at.ToString();
        ASSERT_EQ(at.DayOfYear(), (at - DateTime(at.Year(), 1, 1)).Days() + 1);
    }
    for (auto [y, m, d] : {std::tuple{1, 1, 1}, {1900, 2, 28}, {1900, 3, 1}, {2000, 2, 29}, {2024, 12, 31}, {9999, 12, 31}}) {
        const DateTime at(y, m, d);
        EXPECT_EQ(at.Year(), y);
        EXPECT_EQ(at.Month(), m);
        EXPECT_EQ(at.Day(), d);
    }
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
}

TEST(DateTime, RefusesDatesThatDoNotExist) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(0, 12, 31), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddDays(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddDays(1e300), std::out_of_range);
}

TEST(DateTime, KnowsTheDayOfTheWeek) {
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2024, 2, 29).DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(2026, 12, 27, 23, 59, 59).DayOfWeek(), DayOfWeek::Sunday);
}

TEST(DateTime, AddsFractionsRoundedToTheMillisecondAndMonthsClampedToTheirLength) {
    const DateTime start(2026, 1, 31, 10, 0, 0);
    EXPECT_EQ(start.AddDays(0.5), DateTime(2026, 1, 31, 22, 0, 0));
    EXPECT_EQ(start.AddDays(-31), DateTime(2025, 12, 31, 10, 0, 0));
    EXPECT_EQ(start.AddHours(-10.5), DateTime(2026, 1, 30, 23, 30, 0));
    EXPECT_EQ(start.AddMinutes(90), DateTime(2026, 1, 31, 11, 30, 0));
    EXPECT_EQ(start.AddSeconds(0.0004), start);
    EXPECT_EQ(start.AddSeconds(0.0005), start.AddTicks(10'000));
    EXPECT_EQ(start.AddMilliseconds(-0.5), start.AddTicks(-10'000));
    EXPECT_EQ(start.AddMonths(1), DateTime(2026, 2, 28, 10, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2026, 11, 15).AddMonths(-23), DateTime(2024, 12, 15));
    EXPECT_EQ(DateTime(2026, 1, 1) - DateTime(2025, 12, 31, 12, 0, 0), TimeSpan(12, 0, 0));
    EXPECT_EQ(DateTime(2026, 1, 1) + TimeSpan(1, 0, 0, 0), DateTime(2026, 1, 2));
    EXPECT_EQ(DateTime(2026, 1, 1, 13, 14, 15).Date(), DateTime(2026, 1, 1));
    EXPECT_EQ(DateTime(2026, 1, 1, 13, 14, 15).TimeOfDay(), TimeSpan(13, 14, 15));
    EXPECT_LT(DateTime(2026, 1, 1), DateTime(2026, 1, 1).AddTicks(1));
}

TEST(DateTime, WritesTheInvariantTexts) {
    const DateTime at(2026, 12, 27, 11, 33, 42, 50);
    EXPECT_EQ(at.ToString(), "12/27/2026 11:33:42");
    EXPECT_EQ(DateTime(7, 3, 4, 5, 6, 7).ToString(), "03/04/0007 05:06:07");
    EXPECT_EQ(at.ToString("d"), "12/27/2026");
    EXPECT_EQ(at.ToString("D"), "Sunday, 27 December 2026");
    EXPECT_EQ(at.ToString("s"), "2026-12-27T11:33:42");
    EXPECT_EQ(at.ToString("yyyy/MM/dd"), "2026/12/27");
    EXPECT_EQ(at.ToString("yyyyMMdd"), "20261227");
    EXPECT_EQ(at.ToString("ddd d MMM yy"), "Sun 27 Dec 26");
    EXPECT_EQ(at.AddHours(12).ToString("h:mm tt"), "11:33 PM");
    EXPECT_EQ(DateTime(2026, 1, 1).ToString("hh tt"), "12 AM");
    EXPECT_EQ(at.ToString("HH:mm:ss.fff"), "11:33:42.050");
    EXPECT_EQ(at.ToString("ss.FFF"), "42.05");
    EXPECT_EQ(at.ToString("'day' d"), "day 27");
    EXPECT_THROW(at.ToString("x"), std::invalid_argument);
}

struct ParseCase {
    const char* text;
    DateTime expected;
};

TEST(DateTime, ReadsTheGeneralTextsOfTheInvariantCulture) {
    const ParseCase cases[] = {
        {"12/27/2026 11:33:42", DateTime(2026, 12, 27, 11, 33, 42)},
        {"  1/2/2026 3:04:05 ", DateTime(2026, 1, 2, 3, 4, 5)},
        {"12/27/2026", DateTime(2026, 12, 27)},
        {"12/27/2026 11:33", DateTime(2026, 12, 27, 11, 33, 0)},
        {"2026-12-27 11:33:42", DateTime(2026, 12, 27, 11, 33, 42)},
        {"2026-12-27T11:33:42.25", DateTime(2026, 12, 27, 11, 33, 42, 250)},
        {"2026/02/28", DateTime(2026, 2, 28)},
        {"2024-02-29", DateTime(2024, 2, 29)},
        {"12/27/2026 11:33:42 PM", DateTime(2026, 12, 27, 23, 33, 42)},
        {"12/27/2026 12:00:00 am", DateTime(2026, 12, 27)},
    };
    for (const auto& c : cases) {
        DateTime parsed;
        EXPECT_TRUE(DateTime::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.expected) << c.text;
    }
}

TEST(DateTime, RefusesOtherTextsAndLeavesTheResultAlone) {
    for (const char* text : {"", "hello", "13/01/2026", "02/29/2023", "12/27/26", "2026-12-27 24:00:00",
                             "12/27/2026 11:60", "12/27/2026 11:33:42 XM", "12/27/2026 13:00 PM", "12/27/2026x",
                             "2026-12/27", "12/27/2026 11:33:42.12345678", "12/27/20261", "00/10/2026", "1/1/0000"}) {
        DateTime parsed(2000, 1, 1);
        EXPECT_FALSE(DateTime::TryParse(text, parsed)) << text;
        EXPECT_EQ(parsed, DateTime(2000, 1, 1)) << text;
    }
}

TEST(DateTime, GeneralTextRoundTripsToTheSecond) {
    for (int64_t ticks : {int64_t{0}, int64_t{639'339'680'227'654'321}, DateTime::MaxTicks}) {
        const DateTime at(ticks);
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(at.ToString(), parsed)) << at.ToString();
        EXPECT_EQ(parsed, DateTime(at.Year(), at.Month(), at.Day(), at.Hour(), at.Minute(), at.Second()));
    }
}

TEST(DateTime, ALocalTimeIsStoredAsItsUtcTicksWithTheLocalFlagAndReadBackAtTheOffsetInForce) {
    const TimeSpan tokyo = TimeSpan::FromHours(9);
    const DateTime newYear(2020, 1, 1);
    EXPECT_EQ(newYear.ToLocalBinary(tokyo), -8'586'238'024'854'775'808);
    DateTime read;
    ASSERT_TRUE(DateTime::TryFromBinary(newYear.ToLocalBinary(tokyo), tokyo, read));
    EXPECT_EQ(read, newYear);
    // The same instant seen from a device moved to UTC+1.
    ASSERT_TRUE(DateTime::TryFromBinary(newYear.ToLocalBinary(tokyo), TimeSpan::FromHours(1), read));
    EXPECT_EQ(read, DateTime(2019, 12, 31, 16, 0, 0));
    // UTC ticks below zero wrap under the ceiling and come back.
    const DateTime early(1, 1, 1, 1, 0, 0);
    EXPECT_EQ(early.ToLocalBinary(tokyo), -4'611'686'306'427'387'904);
    ASSERT_TRUE(DateTime::TryFromBinary(early.ToLocalBinary(tokyo), tokyo, read));
    EXPECT_EQ(read, early);
}

TEST(DateTime, AStoredFormOutsideTheRangeIsRefusedAndLeavesTheResultAlone) {
    DateTime read(2001, 2, 3);
    EXPECT_FALSE(DateTime::TryFromBinary(DateTime::MaxTicks + 1, TimeSpan::Zero, read));
    EXPECT_FALSE(DateTime::TryFromBinary(DateTime::MaxValue.ToLocalBinary(TimeSpan::Zero), TimeSpan::FromHours(2),
                                         read));
    EXPECT_FALSE(DateTime::TryFromBinary(-1, TimeSpan::Zero, read));  // both kind bits: no kind
    EXPECT_EQ(read, DateTime(2001, 2, 3));
    ASSERT_TRUE(DateTime::TryFromBinary(0, TimeSpan::Zero, read));
    EXPECT_EQ(read, DateTime::MinValue);
}

TEST(Clock, FakeClockStandsStillAdvancesAndSteps) {
    const DateTime start(2026, 12, 27, 23, 59, 0);
    {
        FakeClock clock(start);
        EXPECT_EQ(Clock::Now(), start);
        EXPECT_EQ(Clock::Now(), start);
        clock.Advance(TimeSpan(0, 2, 0));
        EXPECT_EQ(Clock::Today(), DateTime(2026, 12, 28));
    }
    {
        FakeClock clock(start, TimeSpan(0, 0, 1));
        EXPECT_EQ(Clock::Now(), start);
        EXPECT_EQ(Clock::Now(), start.AddSeconds(1));
    }
    Clock::Set([&] { return start; }, TimeSpan(9, 0, 0));
    EXPECT_EQ(Clock::UtcNow(), start.AddHours(-9));
    Clock::Reset();
}

TEST(Clock, AdvanceMovesEveryLaterReadingOfWhicheverClockIsInForce) {
    const DateTime start(2026, 3, 1, 8, 0, 0);
    Clock::Set([&] { return start; }, TimeSpan(9, 0, 0));
    Clock::Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(Clock::Now(), start.AddHours(1));
    EXPECT_EQ(Clock::UtcNow(), start.AddHours(-8));
    Clock::Reset();
    const DateTime before = Clock::UtcNow();
    Clock::Advance(TimeSpan::FromDays(2));
    EXPECT_GE(Clock::UtcNow() - before, TimeSpan::FromDays(2));
    Clock::Reset();
    EXPECT_LT(Clock::UtcNow() - before, TimeSpan::FromDays(1)) << "a reset drops what was skipped";
}

TEST(Clock, SystemClockGivesTheLocalAndUniversalTime) {
    const std::time_t before = std::time(nullptr);
    const DateTime utc = Clock::UtcNow();
    const DateTime local = Clock::Now();
    const std::time_t after = std::time(nullptr);
    const int64_t unixSeconds = (utc.Ticks() - DateTime(1970, 1, 1).Ticks()) / TimeSpan::TicksPerSecond;
    // time() may read the coarse clock, a tick behind the precise one: allow it one second either way.
    EXPECT_GE(unixSeconds, before - 1);
    EXPECT_LE(unixSeconds, after + 1);
    std::tm parts{};
    localtime_r(&after, &parts);
    const int64_t offsetSeconds = ((local - utc).Ticks() + TimeSpan::TicksPerSecond / 2) / TimeSpan::TicksPerSecond;
    EXPECT_NEAR(static_cast<double>(offsetSeconds), static_cast<double>(parts.tm_gmtoff), 2.0);
}

}  // namespace
