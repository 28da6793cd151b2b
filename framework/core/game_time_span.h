#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "engine/time/time_span.h"

// A duration written as a number and a unit ("12 hours", "30 seconds"), as designers author it in settings and
// remote configuration sends it. Two spans are equal when their durations are (1 Hours equals 60 Minutes).
class GameTimeSpan {
public:
    enum class TimeUnit : int32_t { Weeks = 0, Days = 1, Hours = 2, Minutes = 3, Seconds = 4, Milliseconds = 5 };

    static constexpr int DaysInWeek = 7;
    static constexpr int DaysInYear = 365;
    // The number at the start of a text; matched by hand, with the same effect.
    static constexpr std::string_view NumRegex = "^[-.0-9]+";

    static const GameTimeSpan Zero;     // 0 Seconds
    static const GameTimeSpan OneYear;  // 365 Days

    constexpr GameTimeSpan() = default;
    constexpr GameTimeSpan(TimeUnit unit, float value) : unit(unit), value(value) {}
    // Seconds, with the span's total seconds.
    explicit GameTimeSpan(engine::TimeSpan span);

    static constexpr GameTimeSpan CreateFromTotalWeeks(float v) { return {TimeUnit::Weeks, v}; }
    static constexpr GameTimeSpan CreateFromTotalDays(float v) { return {TimeUnit::Days, v}; }
    static constexpr GameTimeSpan CreateFromTotalHours(float v) { return {TimeUnit::Hours, v}; }
    static constexpr GameTimeSpan CreateFromTotalMinutes(float v) { return {TimeUnit::Minutes, v}; }
    static constexpr GameTimeSpan CreateFromTotalSeconds(float v) { return {TimeUnit::Seconds, v}; }
    static constexpr GameTimeSpan CreateFromTotalMilliseconds(float v) { return {TimeUnit::Milliseconds, v}; }

    TimeUnit Unit() const { return unit; }
    float Value() const { return value; }

    // Rounded to the nearest whole millisecond, halves away from zero; weeks go through days as value × 7 in
    // single precision. A unit outside the six gives the zero span; a value too large for a span gives the
    // longest span of its sign.
    engine::TimeSpan ToTimeSpan() const;
    float ToTotalSeconds() const;
    // The total in that unit (weeks: total days / 7); 0 for a unit outside the six.
    float ToTimeUnit(TimeUnit target) const;

    void ConvertTo(TimeUnit target);
    void ConvertToSeconds() { ConvertTo(TimeUnit::Seconds); }
    // The largest unit that reads well: weeks from 7 days, days above 1 day, hours above 3 hours, minutes above
    // 3 minutes, seconds above 0.1 s, else milliseconds. Exactly one day becomes 24 Hours.
    void ConvertToProperTimeUnit();

    // Negative, zero or positive as this duration is shorter, equal or longer.
    int CompareTo(const GameTimeSpan& other) const;
    int CompareTo(engine::TimeSpan other) const;
    bool Equals(const GameTimeSpan& other) const { return CompareTo(other) == 0; }
    bool Equals(engine::TimeSpan other) const { return CompareTo(other) == 0; }
    // The hash of the duration, so equal spans hash alike.
    int32_t GetHashCode() const { return ToTimeSpan().GetHashCode(); }

    bool operator==(const GameTimeSpan& other) const { return Equals(other); }
    std::weak_ordering operator<=>(const GameTimeSpan& other) const { return CompareTo(other) <=> 0; }

    // The value rounded to a whole number with group separators, then the unit's name: "1,500Seconds", "2Hours".
    std::string ToString() const;

    // A number, then a unit word (w, d, h, m, s, ms and their long forms), any case, spaces allowed between:
    // "12h", "12 hours", "1.5 Days". A zero number gives Zero whatever follows. Throws std::invalid_argument
    // for a text that is not a time span.
    static GameTimeSpan Parse(std::string_view text);
    // As Parse; false, with Zero in result, for a text that is not a time span.
    static bool TryParse(std::string_view text, GameTimeSpan& result);

    TUNDRIX_JSON_FIELDS(GameTimeSpan, unit, value)

private:
    TimeUnit unit = TimeUnit::Weeks;
    float value = 0;
};

inline constexpr GameTimeSpan GameTimeSpan::Zero{GameTimeSpan::TimeUnit::Seconds, 0};
inline constexpr GameTimeSpan GameTimeSpan::OneYear{GameTimeSpan::TimeUnit::Days, GameTimeSpan::DaysInYear};

template <>
struct std::hash<GameTimeSpan> {
    size_t operator()(const GameTimeSpan& span) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(span.GetHashCode()));
    }
};
