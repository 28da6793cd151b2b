#include "engine/time/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/time/format_pattern.h"

namespace engine {
namespace {

constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

[[noreturn]] void OutOfRange(const char* what) { throw std::out_of_range(what); }

int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        OutOfRange("the year, month and day do not make a date");
    }
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) {
        OutOfRange("the year, month and day do not make a date");
    }
    const int64_t y = year - 1;
    const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

int64_t TimeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        OutOfRange("the hour, minute and second do not make a time of day");
    }
    return (int64_t{hour} * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;  // 1-based
};

Civil ToCivil(int64_t ticks) {
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) {
        y100 = 3;  // the last day of a 400-year cycle
    }
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) {
        y1 = 3;  // the last day of a leap year
    }
    n -= y1 * 365;
    const int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int month = 1;
    while (n >= days[month]) {
        ++month;
    }
    return {year, month, n - days[month - 1] + 1, n + 1};
}

DateTime AddScaled(const DateTime& at, double value, double millisecondsPerUnit) {
    if (std::isnan(value)) {
        throw std::invalid_argument("cannot add a value that is not a number");
    }
    const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Any more than the whole range is out of it anyway.
    if (std::fabs(milliseconds) >= static_cast<double>(DateTime::MaxTicks / TimeSpan::TicksPerMillisecond) + 1) {
        OutOfRange("the date would leave the calendar");
    }
    return at.AddTicks(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

void AppendPadded(std::string& out, int64_t value, size_t digits) {
    std::string text = std::to_string(value);
    if (text.size() < digits) {
        out.append(digits - text.size(), '0');
    }
    out += text;
}

std::string_view StandardPattern(char c) {
    switch (c) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm': return "MMMM dd";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'Y':
        case 'y': return "yyyy MMMM";
        default: return {};
    }
}

std::string Custom(const DateTime& at, std::string_view format) {
    const Civil date = ToCivil(at.Ticks());
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        const size_t n = detail::RepeatCount(format, i);
        switch (c) {
            case 'y':
                if (n <= 2) {
                    AppendPadded(out, date.year % 100, n);
                } else {
                    AppendPadded(out, date.year, n);
                }
                i += n;
                break;
            case 'M':
                if (n <= 2) {
                    AppendPadded(out, date.month, n);
                } else {
                    const std::string_view name = kMonthNames[date.month - 1];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                i += n;
                break;
            case 'd':
                if (n <= 2) {
                    AppendPadded(out, date.day, n);
                } else {
                    const std::string_view name = kDayNames[static_cast<int>(at.DayOfWeek())];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                i += n;
                break;
            case 'H':
                AppendPadded(out, at.Hour(), n >= 2 ? 2 : 1);
                i += n;
                break;
            case 'h': {
                const int hour = at.Hour() % 12;
                AppendPadded(out, hour == 0 ? 12 : hour, n >= 2 ? 2 : 1);
                i += n;
                break;
            }
            case 'm':
                AppendPadded(out, at.Minute(), n >= 2 ? 2 : 1);
                i += n;
                break;
            case 's':
                AppendPadded(out, at.Second(), n >= 2 ? 2 : 1);
                i += n;
                break;
            case 'f':
            case 'F': {
                if (n > 7) {
                    throw std::invalid_argument("not a date format: \"" + std::string(format) + "\"");
                }
                int64_t fraction = at.Ticks() % TimeSpan::TicksPerSecond;
                for (size_t k = n; k < 7; ++k) {
                    fraction /= 10;
                }
                std::string digits;
                AppendPadded(digits, fraction, n);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') {
                        digits.pop_back();
                    }
                }
                out += digits;
                i += n;
                break;
            }
            case 't':
                out += at.Hour() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM");
                i += n;
                break;
            case '\'':
            case '"':
            case '\\': {
                i = detail::AppendLiteral(format, i, out);
                if (i == std::string_view::npos) {
                    throw std::invalid_argument("not a date format: \"" + std::string(format) + "\"");
                }
                break;
            }
            case '%':
                ++i;
                break;
            default:
                out += c;
                ++i;
        }
    }
    return out;
}

// A small cursor over the text being parsed.
struct Reader {
    std::string_view text;
    size_t at = 0;

    bool AtEnd() const { return at >= text.size(); }
    char Peek() const { return AtEnd() ? '\0' : text[at]; }
    bool Take(char c) {
        if (Peek() == c) {
            ++at;
            return true;
        }
        return false;
    }
    // minDigits to maxDigits decimal digits.
    bool Number(size_t minDigits, size_t maxDigits, int& value, size_t* count = nullptr) {
        size_t n = 0;
        int v = 0;
        while (n < maxDigits && !AtEnd() && text[at] >= '0' && text[at] <= '9') {
            v = v * 10 + (text[at] - '0');
            ++at;
            ++n;
        }
        if (n < minDigits || (!AtEnd() && text[at] >= '0' && text[at] <= '9')) {
            return false;
        }
        value = v;
        if (count) {
            *count = n;
        }
        return true;
    }
    size_t SkipSpaces() {
        size_t n = 0;
        while (!AtEnd() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
            ++n;
        }
        return n;
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view TrimAscii(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

DateTime::DateTime(int64_t ticks) : ticks(ticks) {
    if (ticks < 0 || ticks > MaxTicks) {
        OutOfRange("the ticks are outside the calendar");
    }
}

DateTime::DateTime(int year, int month, int day) : ticks(DateToTicks(year, month, day)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
    : ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)) {
    if (millisecond < 0 || millisecond > 999) {
        OutOfRange("the millisecond is outside 0 to 999");
    }
    ticks += millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        OutOfRange("the month is outside 1 to 12");
    }
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

int DateTime::Year() const { return ToCivil(ticks).year; }
int DateTime::Month() const { return ToCivil(ticks).month; }
int DateTime::Day() const { return ToCivil(ticks).day; }
int DateTime::DayOfYear() const { return ToCivil(ticks).dayOfYear; }

engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddDays(double days) const { return AddScaled(*this, days, 86'400'000.0); }
DateTime DateTime::AddHours(double hours) const { return AddScaled(*this, hours, 3'600'000.0); }
DateTime DateTime::AddMinutes(double minutes) const { return AddScaled(*this, minutes, 60'000.0); }
DateTime DateTime::AddSeconds(double seconds) const { return AddScaled(*this, seconds, 1000.0); }
DateTime DateTime::AddMilliseconds(double milliseconds) const { return AddScaled(*this, milliseconds, 1.0); }

DateTime DateTime::AddTicks(int64_t delta) const {
    if (delta > MaxTicks - ticks || delta < -ticks) {
        OutOfRange("the date would leave the calendar");
    }
    return DateTime(ticks + delta, Unchecked{});
}

DateTime DateTime::Subtract(TimeSpan span) const {
    if (span.Ticks() == INT64_MIN) {
        OutOfRange("the date would leave the calendar");
    }
    return AddTicks(-span.Ticks());
}

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) {
        OutOfRange("the date would leave the calendar");
    }
    const Civil date = ToCivil(ticks);
    const int index = date.month - 1 + months;
    int year = date.year + (index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = ((index % 12) + 12) % 12 + 1;
    if (year < 1 || year > 9999) {
        OutOfRange("the date would leave the calendar");
    }
    const int day = std::min(date.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + ticks % TimeSpan::TicksPerDay, Unchecked{});
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) {
        OutOfRange("the date would leave the calendar");
    }
    return AddMonths(years * 12);
}

std::string DateTime::ToString() const { return Custom(*this, "MM/dd/yyyy HH:mm:ss"); }

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) {
        return ToString();
    }
    if (format.size() == 1) {
        const std::string_view pattern = StandardPattern(format[0]);
        if (pattern.empty()) {
            throw std::invalid_argument("not a date format: \"" + std::string(format) + "\"");
        }
        return Custom(*this, pattern);
    }
    return Custom(*this, format);
}

bool DateTime::TryParse(std::string_view text, DateTime& result) {
    Reader r{TrimAscii(text)};
    int year = 0;
    int month = 0;
    int day = 0;
    size_t digits = 0;
    int first = 0;
    if (!r.Number(1, 4, first, &digits)) {
        return false;
    }
    if (digits == 4) {
        // yyyy-MM-dd or yyyy/MM/dd
        year = first;
        const char separator = r.Peek();
        if ((separator != '-' && separator != '/') || !r.Take(separator) || !r.Number(1, 2, month) ||
            !r.Take(separator) || !r.Number(1, 2, day)) {
            return false;
        }
    } else if (digits <= 2) {
        // MM/dd/yyyy
        month = first;
        if (!r.Take('/') || !r.Number(1, 2, day) || !r.Take('/') || !r.Number(4, 4, year)) {
            return false;
        }
    } else {
        return false;
    }

    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t fraction = 0;
    if (!r.AtEnd()) {
        if (!r.Take('T') && r.SkipSpaces() == 0) {
            return false;
        }
        if (!r.Number(1, 2, hour) || !r.Take(':') || !r.Number(1, 2, minute)) {
            return false;
        }
        if (r.Take(':')) {
            if (!r.Number(1, 2, second)) {
                return false;
            }
            if (r.Take('.')) {
                size_t n = 0;
                int64_t scale = TimeSpan::TicksPerSecond;
                while (!r.AtEnd() && r.Peek() >= '0' && r.Peek() <= '9') {
                    if (n == 7) {
                        return false;
                    }
                    scale /= 10;
                    fraction += (r.Peek() - '0') * scale;
                    ++r.at;
                    ++n;
                }
                if (n == 0) {
                    return false;
                }
            }
        }
        r.SkipSpaces();
        if (!r.AtEnd()) {
            const char mark = static_cast<char>(r.Peek() | 0x20);
            if ((mark != 'a' && mark != 'p') || hour < 1 || hour > 12) {
                return false;
            }
            ++r.at;
            if ((r.Peek() | 0x20) != 'm') {
                return false;
            }
            ++r.at;
            hour = hour % 12 + (mark == 'p' ? 12 : 0);
        }
        if (!r.AtEnd()) {
            return false;
        }
    }
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    result = DateTime(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) + fraction, Unchecked{});
    return true;
}

namespace {

// The stored form's kind bits and tick field; a local time just after 0001-01-01 whose UTC ticks fall below zero
// wraps to just under the ceiling.
constexpr uint64_t kKindMask = 0xC000000000000000ULL;
constexpr uint64_t kLocalKind = 0x8000000000000000ULL;
constexpr uint64_t kUtcKind = 0x4000000000000000ULL;
constexpr int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;

}  // namespace

int64_t DateTime::ToLocalBinary(TimeSpan utcOffset) const {
    int64_t stored = ticks - utcOffset.Ticks();
    if (stored < 0) {
        stored += kTicksCeiling;
    }
    return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalKind);
}

bool DateTime::TryFromBinary(int64_t binary, TimeSpan utcOffset, DateTime& result) {
    const uint64_t kind = static_cast<uint64_t>(binary) & kKindMask;
    int64_t value = binary & kTicksMask;
    if (kind == kLocalKind) {
        if (value > kTicksCeiling - TimeSpan::TicksPerDay) {
            value -= kTicksCeiling;
        }
        value += utcOffset.Ticks();
    } else if (kind == kUtcKind) {
        value += utcOffset.Ticks();
    } else if (kind != 0) {
        return false;
    }
    if (value < 0 || value > MaxTicks) {
        return false;
    }
    result = DateTime(value, Unchecked{});
    return true;
}

namespace {

struct ClockState {
    std::function<DateTime()> now;
    TimeSpan utcOffset;
    TimeSpan skew;  // time the run skipped (a scripted pause), added to every reading
};

ClockState& TheClock() {
    static ClockState state;
    return state;
}

int64_t SystemTicksSinceUnixEpoch() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

}  // namespace

DateTime Clock::Now() {
    return Read() + TheClock().skew;
}

DateTime Clock::UtcNow() {
    return ReadUtc() + TheClock().skew;
}

void Clock::Advance(TimeSpan span) {
    TheClock().skew += span;
}

DateTime Clock::Read() {
    auto& clock = TheClock();
    if (clock.now) {
        return clock.now();
    }
    const int64_t unixTicks = SystemTicksSinceUnixEpoch();
    const std::time_t seconds = static_cast<std::time_t>(unixTicks / TimeSpan::TicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime(DateToTicks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                    TimeToTicks(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)) +
                    unixTicks % TimeSpan::TicksPerSecond);
}

DateTime Clock::ReadUtc() {
    auto& clock = TheClock();
    if (clock.now) {
        return clock.now() - clock.utcOffset;
    }
    return DateTime(kUnixEpochTicks + SystemTicksSinceUnixEpoch());
}

TimeSpan Clock::UtcOffset() {
    auto& clock = TheClock();
    if (clock.now) {
        return clock.utcOffset;
    }
    const std::time_t seconds = static_cast<std::time_t>(SystemTicksSinceUnixEpoch() / TimeSpan::TicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

void Clock::Set(std::function<DateTime()> now, TimeSpan utcOffset) {
    TheClock() = {std::move(now), utcOffset, TimeSpan::Zero};
}

void Clock::Reset() { TheClock() = {}; }

FakeClock::FakeClock(DateTime start, TimeSpan stepPerReading) : current(start), step(stepPerReading) {
    Clock::Set([this] {
        const DateTime reading = current;
        current += step;
        return reading;
    });
}

FakeClock::~FakeClock() { Clock::Reset(); }

}  // namespace engine
