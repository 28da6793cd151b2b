#include "engine/time/time_span.h"

#include <cmath>
#include <stdexcept>

#include "engine/time/format_pattern.h"

namespace engine {
namespace {

constexpr int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMinMilliseconds = INT64_MIN / TimeSpan::TicksPerMillisecond;

// value × scale milliseconds, rounded to a whole millisecond, halves away from zero.
TimeSpan Interval(double value, double millisecondsPerUnit) {
    if (std::isnan(value)) {
        throw std::invalid_argument("a time span cannot be made of a value that is not a number");
    }
    const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    if (milliseconds > static_cast<double>(kMaxMilliseconds) || milliseconds < static_cast<double>(kMinMilliseconds)) {
        throw std::overflow_error("the time span is too long");
    }
    return TimeSpan(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

uint64_t Magnitude(int64_t ticks) {
    return ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
}

void AppendPadded(std::string& out, uint64_t value, int digits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits) {
        out.append(static_cast<size_t>(digits) - text.size(), '0');
    }
    out += text;
}

uint64_t PowerOfTen(int n) {
    uint64_t p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

[[noreturn]] void BadFormat(std::string_view format) {
    throw std::invalid_argument("not a time span format: \"" + std::string(format) + "\"");
}

struct Parts {
    bool negative;
    uint64_t days;
    uint64_t hours;
    uint64_t minutes;
    uint64_t seconds;
    uint64_t fraction;  // ticks below a second
};

Parts Split(int64_t ticks) {
    const uint64_t mag = Magnitude(ticks);
    const auto perDay = static_cast<uint64_t>(TimeSpan::TicksPerDay);
    const uint64_t time = mag % perDay;
    return {ticks < 0,
            mag / perDay,
            time / static_cast<uint64_t>(TimeSpan::TicksPerHour),
            time / static_cast<uint64_t>(TimeSpan::TicksPerMinute) % 60,
            time / static_cast<uint64_t>(TimeSpan::TicksPerSecond) % 60,
            time % static_cast<uint64_t>(TimeSpan::TicksPerSecond)};
}

std::string Custom(const Parts& p, std::string_view format) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        switch (c) {
            case 'h':
            case 'm':
            case 's': {
                const size_t n = detail::RepeatCount(format, i);
                if (n > 2) {
                    BadFormat(format);
                }
                AppendPadded(out, c == 'h' ? p.hours : c == 'm' ? p.minutes : p.seconds, static_cast<int>(n));
                i += n;
                break;
            }
            case 'd': {
                const size_t n = detail::RepeatCount(format, i);
                if (n > 8) {
                    BadFormat(format);
                }
                AppendPadded(out, p.days, static_cast<int>(n));
                i += n;
                break;
            }
            case 'f':
            case 'F': {
                const size_t n = detail::RepeatCount(format, i);
                if (n > 7) {
                    BadFormat(format);
                }
                std::string digits;
                AppendPadded(digits, p.fraction / PowerOfTen(7 - static_cast<int>(n)), static_cast<int>(n));
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') {
                        digits.pop_back();
                    }
                }
                out += digits;
                i += n;
                break;
            }
            case '\'':
            case '"':
            case '\\': {
                i = detail::AppendLiteral(format, i, out);
                if (i == std::string_view::npos) {
                    BadFormat(format);
                }
                break;
            }
            case '%':
                if (i + 1 >= format.size() || format[i + 1] == '%') {
                    BadFormat(format);
                }
                ++i;
                break;
            default:
                BadFormat(format);
        }
    }
    return out;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
    const int64_t total = int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
    if (total > INT64_MAX / TicksPerSecond || total < INT64_MIN / TicksPerSecond) {
        throw std::out_of_range("the time span is too long");
    }
    ticks = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    const int64_t total =
        (int64_t{days} * 86400 + int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds) * 1000 + milliseconds;
    if (total > kMaxMilliseconds || total < kMinMilliseconds) {
        throw std::out_of_range("the time span is too long");
    }
    ticks = total * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromDays(double value) { return Interval(value, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, 1000.0); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, 1.0); }

TimeSpan TimeSpan::Duration() const {
    if (ticks == INT64_MIN) {
        throw std::overflow_error("the duration of the shortest time span does not fit");
    }
    return TimeSpan(ticks < 0 ? -ticks : ticks);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(ticks, other.ticks, &sum)) {
        throw std::overflow_error("the time span is too long");
    }
    return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t difference = 0;
    if (__builtin_sub_overflow(ticks, other.ticks, &difference)) {
        throw std::overflow_error("the time span is too long");
    }
    return TimeSpan(difference);
}

TimeSpan TimeSpan::operator-() const {
    if (ticks == INT64_MIN) {
        throw std::overflow_error("the negation of the shortest time span does not fit");
    }
    return TimeSpan(-ticks);
}

std::string TimeSpan::ToString() const {
    const Parts p = Split(ticks);
    std::string out;
    if (p.negative) {
        out += '-';
    }
    if (p.days != 0) {
        out += std::to_string(p.days);
        out += '.';
    }
    AppendPadded(out, p.hours, 2);
    out += ':';
    AppendPadded(out, p.minutes, 2);
    out += ':';
    AppendPadded(out, p.seconds, 2);
    if (p.fraction != 0) {
        out += '.';
        AppendPadded(out, p.fraction, 7);
    }
    return out;
}

std::string TimeSpan::ToString(std::string_view format) const {
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        return ToString();
    }
    const Parts p = Split(ticks);
    if (format == "g" || format == "G") {
        std::string out = p.negative ? "-" : "";
        if (format == "G" || p.days != 0) {
            out += std::to_string(p.days);
            out += ':';
        }
        AppendPadded(out, p.hours, format == "G" ? 2 : 1);
        out += ':';
        AppendPadded(out, p.minutes, 2);
        out += ':';
        AppendPadded(out, p.seconds, 2);
        if (format == "G") {
            out += '.';
            AppendPadded(out, p.fraction, 7);
        } else if (p.fraction != 0) {
            std::string digits;
            AppendPadded(digits, p.fraction, 7);
            while (digits.back() == '0') {
                digits.pop_back();
            }
            out += '.';
            out += digits;
        }
        return out;
    }
    if (format.size() == 1) {
        BadFormat(format);  // a lone letter is a standard format, and these are all of them
    }
    return Custom(p, format);
}

}  // namespace engine
