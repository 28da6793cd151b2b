#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/time/time_span.h"

namespace engine {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A local date and time: ticks of 100 ns since 0001-01-01 00:00, up to the end of 9999-12-31, on the proleptic
// Gregorian calendar, with the arithmetic and invariant-culture texts of the platform the game was written for.
// Carries no time zone. Results outside the range throw std::out_of_range.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static const DateTime MinValue;
    static const DateTime MaxValue;

    constexpr DateTime() = default;
    explicit DateTime(int64_t ticks);
    DateTime(int year, int month, int day);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    int Hour() const { return static_cast<int>(ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks / TimeSpan::TicksPerMillisecond % 1000); }
    // Midnight of the same day.
    DateTime Date() const { return DateTime(ticks - ticks % TimeSpan::TicksPerDay, Unchecked{}); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks % TimeSpan::TicksPerDay); }

    // Fractions are rounded to the nearest whole millisecond, halves away from zero.
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddTicks(int64_t delta) const;
    // The same day of a later or earlier month, or that month's last day when it is shorter.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime Subtract(TimeSpan span) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks - other.ticks); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }

    constexpr auto operator<=>(const DateTime&) const = default;
    constexpr bool operator==(const DateTime&) const = default;

    // The invariant general text "MM/dd/yyyy HH:mm:ss", e.g. "12/27/2026 11:33:42".
    std::string ToString() const;
    // Standard ("d", "D", "f", "F", "g", "G", "M", "s", "t", "T", "u", "Y") or custom invariant text: yyyy, yy, y,
    // MMMM, MMM, MM, M, dddd, ddd, dd, d, HH, H, hh, h, mm, m, ss, s, f.., F.., tt, t; '/' and ':' as themselves,
    // '\' before a literal character, 'quoted' literals, % before a lone specifier; other characters are copied.
    // Throws std::invalid_argument for a lone letter that is no standard format.
    std::string ToString(std::string_view format) const;

    // Reads "MM/dd/yyyy HH:mm:ss" (what ToString writes), "yyyy-MM-dd HH:mm:ss" (also with '/' or 'T') and the date
    // alone, as the invariant culture does: one or two digits for month, day, hour, minute and second, optional
    // seconds, a fraction of up to 7 digits, an AM or PM mark. False, leaving result alone, for anything else.
    static bool TryParse(std::string_view text, DateTime& result);

    // The platform's 64-bit stored form of a local time: its UTC ticks (this minus utcOffset) in the low 62 bits,
    // the local kind in the top two bits.
    int64_t ToLocalBinary(TimeSpan utcOffset) const;
    // Reads that form back as a local time at utcOffset (a UTC-kind value too; an unspecified kind as it stands).
    // False, leaving result alone, when the ticks lie outside the range.
    static bool TryFromBinary(int64_t binary, TimeSpan utcOffset, DateTime& result);

private:
    struct Unchecked {};
    constexpr DateTime(int64_t ticks, Unchecked) : ticks(ticks) {}

    int64_t ticks = 0;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTime::Unchecked{}};

// The wall clock, which tests can replace. Game logic reads it for days and dates only; frame time is Time's.
class Clock {
public:
    // The local date and time.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today() { return Now().Date(); }
    // How far local time is ahead of UTC now.
    static TimeSpan UtcOffset();

    // Replaces the clock: Now gives now(), UtcNow gives now() minus utcOffset.
    static void Set(std::function<DateTime()> now, TimeSpan utcOffset = TimeSpan::Zero);
    // Moves every later reading on by span, whichever clock is in force (a run that skips the time the
    // application spends paused). Set and Reset drop it.
    static void Advance(TimeSpan span);
    // Back to the system clock.
    static void Reset();

private:
    static DateTime Read();
    static DateTime ReadUtc();
};

// A clock for tests: stands still unless advanced (or moves by a step on every reading). Installs itself while it
// lives and restores the system clock when it goes.
class FakeClock {
public:
    explicit FakeClock(DateTime start, TimeSpan stepPerReading = TimeSpan::Zero);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(TimeSpan span) { current += span; }
    void SetNow(DateTime now) { current = now; }
    DateTime Current() const { return current; }

private:
    DateTime current;
    TimeSpan step;
};

}  // namespace engine
