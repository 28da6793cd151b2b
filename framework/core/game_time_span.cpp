#include "framework/core/game_time_span.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/log/format.h"

using engine::TimeSpan;

namespace {

constexpr double kMaxMilliseconds = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
constexpr double kMinMilliseconds = static_cast<double>(INT64_MIN / TimeSpan::TicksPerMillisecond);

// The span's own rounding, but a value beyond a span's range saturates instead of throwing: a wrong remote value
// must not end the frame. NaN gives the zero span.
TimeSpan Saturating(TimeSpan (*from)(double), double value, double millisecondsPerUnit) {
    if (std::isnan(value)) {
        return TimeSpan::Zero;
    }
    const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    if (milliseconds > kMaxMilliseconds) {
        return TimeSpan::MaxValue;
    }
    if (milliseconds < kMinMilliseconds) {
        return TimeSpan::MinValue;
    }
    return from(value);
}

bool IsNumberChar(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// The length of the white space at the start of text: ASCII and the Unicode spaces, in UTF-8.
size_t LeadingSpace(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            at += 1;
            continue;
        }
        const std::string_view rest = text.substr(at);
        auto starts = [&](std::string_view seq) { return rest.substr(0, seq.size()) == seq; };
        if (starts("\xC2\x85") || starts("\xC2\xA0")) {
            at += 2;
        } else if (starts("\xE1\x9A\x80") || starts("\xE2\x80\xA8") || starts("\xE2\x80\xA9") ||
                   starts("\xE2\x80\xAF") || starts("\xE2\x81\x9F") || starts("\xE3\x80\x80") ||
                   (rest.size() >= 3 && starts("\xE2\x80") && static_cast<unsigned char>(rest[2]) >= 0x80 &&
                    static_cast<unsigned char>(rest[2]) <= 0x8A)) {
            at += 3;
        } else {
            break;
        }
    }
    return at;
}

size_t TrailingSpace(std::string_view text) {
    size_t cut = 0;
    while (cut < text.size()) {
        const std::string_view head = text.substr(0, text.size() - cut);
        size_t found = 0;
        for (size_t width = 1; width <= 3 && width <= head.size(); ++width) {
            if (LeadingSpace(head.substr(head.size() - width)) == width) {
                found = width;
                break;
            }
        }
        if (found == 0) {
            break;
        }
        cut += found;
    }
    return cut;
}

std::string_view Trim(std::string_view text) {
    text.remove_prefix(LeadingSpace(text));
    text.remove_suffix(TrailingSpace(text));
    return text;
}

// Lower case as the invariant culture has it, for the letters that can make a unit word: ASCII, and the two
// non-ASCII capitals whose lower case is ASCII (KELVIN SIGN, CAPITAL I WITH DOT ABOVE).
std::string Lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (text.substr(i, 3) == "\xE2\x84\xAA") {
            out += 'k';
            i += 2;
        } else if (text.substr(i, 2) == "\xC4\xB0") {
            out += 'i';
            i += 1;
        } else {
            out += c;
        }
    }
    return out;
}

// A number of the form [-][digits][.digits] read as the invariant culture reads a float: through a double,
// failing when it does not fit a float; a value too small for a double is 0.
bool ParseFloat(std::string_view number, float& out) {
    double parsed = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (end != number.data() + number.size()) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        // Out of a double's range: too large when a digit before the point is not 0, else too small.
        for (const char c : number) {
            if (c == '.') {
                break;
            }
            if (c >= '1' && c <= '9') {
                return false;
            }
        }
        out = 0;
        return true;
    }
    if (error != std::errc()) {
        return false;
    }
    const float narrowed = static_cast<float>(parsed);
    if (std::isinf(narrowed)) {
        return false;
    }
    out = narrowed;
    return true;
}

struct UnitWord {
    std::string_view word;
    GameTimeSpan::TimeUnit unit;
};

constexpr UnitWord kUnitWords[] = {
    {"w", GameTimeSpan::TimeUnit::Weeks},           {"week", GameTimeSpan::TimeUnit::Weeks},
    {"weeks", GameTimeSpan::TimeUnit::Weeks},       {"d", GameTimeSpan::TimeUnit::Days},
    {"day", GameTimeSpan::TimeUnit::Days},          {"days", GameTimeSpan::TimeUnit::Days},
    {"h", GameTimeSpan::TimeUnit::Hours},           {"hour", GameTimeSpan::TimeUnit::Hours},
    {"hours", GameTimeSpan::TimeUnit::Hours},       {"m", GameTimeSpan::TimeUnit::Minutes},
    {"min", GameTimeSpan::TimeUnit::Minutes},       {"mins", GameTimeSpan::TimeUnit::Minutes},
    {"minute", GameTimeSpan::TimeUnit::Minutes},    {"minutes", GameTimeSpan::TimeUnit::Minutes},
    {"s", GameTimeSpan::TimeUnit::Seconds},         {"sec", GameTimeSpan::TimeUnit::Seconds},
    {"secs", GameTimeSpan::TimeUnit::Seconds},      {"second", GameTimeSpan::TimeUnit::Seconds},
    {"seconds", GameTimeSpan::TimeUnit::Seconds},   {"ms", GameTimeSpan::TimeUnit::Milliseconds},
    {"msec", GameTimeSpan::TimeUnit::Milliseconds}, {"msecs", GameTimeSpan::TimeUnit::Milliseconds},
    {"msecond", GameTimeSpan::TimeUnit::Milliseconds},     {"mseconds", GameTimeSpan::TimeUnit::Milliseconds},
    {"millisec", GameTimeSpan::TimeUnit::Milliseconds},    {"millisecs", GameTimeSpan::TimeUnit::Milliseconds},
    {"millisecond", GameTimeSpan::TimeUnit::Milliseconds}, {"milliseconds", GameTimeSpan::TimeUnit::Milliseconds},
};

[[noreturn]] void NotATimeSpan(std::string_view text) {
    throw std::invalid_argument(engine::Format("\"{0}\" is not a time span", text));
}

// The value as the format "#,0" writes a float: its 7 significant digits rounded to a whole number, halves away
// from zero, in groups of three; no sign on a result of 0.
std::string WholeWithGroups(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", std::fabs(static_cast<double>(value)));
    // d.dddddde±XX
    std::string digits;
    digits += scientific[0];
    digits.append(scientific + 2, 6);
    const int exponent = std::atoi(scientific + 9);
    const int integerDigits = exponent + 1;
    std::string whole;
    if (integerDigits <= 0) {
        whole.assign(1, (integerDigits == 0 && digits[0] >= '5') ? '1' : '0');
    } else if (integerDigits >= 7) {
        whole = digits + std::string(static_cast<size_t>(integerDigits - 7), '0');
    } else {
        whole = digits.substr(0, static_cast<size_t>(integerDigits));
        if (digits[static_cast<size_t>(integerDigits)] >= '5') {
            int i = integerDigits - 1;
            while (i >= 0 && whole[static_cast<size_t>(i)] == '9') {
                whole[static_cast<size_t>(i--)] = '0';
            }
            if (i < 0) {
                whole.insert(whole.begin(), '1');
            } else {
                whole[static_cast<size_t>(i)]++;
            }
        }
    }
    std::string out;
    if (value < 0 && whole != "0") {
        out += '-';
    }
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            out += ',';
        }
        out += whole[i];
    }
    return out;
}

std::string UnitName(GameTimeSpan::TimeUnit unit) {
    switch (unit) {
        case GameTimeSpan::TimeUnit::Weeks: return "Weeks";
        case GameTimeSpan::TimeUnit::Days: return "Days";
        case GameTimeSpan::TimeUnit::Hours: return "Hours";
        case GameTimeSpan::TimeUnit::Minutes: return "Minutes";
        case GameTimeSpan::TimeUnit::Seconds: return "Seconds";
        case GameTimeSpan::TimeUnit::Milliseconds: return "Milliseconds";
    }
    return std::to_string(static_cast<int32_t>(unit));  // a stored unit outside the six shows as its number
}

}  // namespace

GameTimeSpan::GameTimeSpan(TimeSpan span) : unit(TimeUnit::Seconds), value(static_cast<float>(span.TotalSeconds())) {}

TimeSpan GameTimeSpan::ToTimeSpan() const {
    switch (unit) {
        case TimeUnit::Weeks: {
            const float days = value * static_cast<float>(DaysInWeek);
            return Saturating(TimeSpan::FromDays, days, 86'400'000.0);
        }
        case TimeUnit::Days: return Saturating(TimeSpan::FromDays, value, 86'400'000.0);
        case TimeUnit::Hours: return Saturating(TimeSpan::FromHours, value, 3'600'000.0);
        case TimeUnit::Minutes: return Saturating(TimeSpan::FromMinutes, value, 60'000.0);
        case TimeUnit::Seconds: return Saturating(TimeSpan::FromSeconds, value, 1000.0);
        case TimeUnit::Milliseconds: return Saturating(TimeSpan::FromMilliseconds, value, 1.0);
    }
    return TimeSpan::Zero;
}

float GameTimeSpan::ToTotalSeconds() const { return static_cast<float>(ToTimeSpan().TotalSeconds()); }

float GameTimeSpan::ToTimeUnit(TimeUnit target) const {
    const TimeSpan span = ToTimeSpan();
    switch (target) {
        case TimeUnit::Weeks: return static_cast<float>(span.TotalDays() / DaysInWeek);
        case TimeUnit::Days: return static_cast<float>(span.TotalDays());
        case TimeUnit::Hours: return static_cast<float>(span.TotalHours());
        case TimeUnit::Minutes: return static_cast<float>(span.TotalMinutes());
        case TimeUnit::Seconds: return static_cast<float>(span.TotalSeconds());
        case TimeUnit::Milliseconds: return static_cast<float>(span.TotalMilliseconds());
    }
    return 0;
}

void GameTimeSpan::ConvertTo(TimeUnit target) {
    value = ToTimeUnit(target);
    unit = target;
}

void GameTimeSpan::ConvertToProperTimeUnit() {
    const TimeSpan span = ToTimeSpan();
    TimeUnit target = TimeUnit::Milliseconds;
    const double days = std::fabs(span.TotalDays());
    if (days >= DaysInWeek) {
        target = TimeUnit::Weeks;
    } else if (days > 1) {
        target = TimeUnit::Days;
    } else if (std::fabs(span.TotalHours()) > 3) {
        target = TimeUnit::Hours;
    } else if (std::fabs(span.TotalMinutes()) > 3) {
        target = TimeUnit::Minutes;
    } else if (std::fabs(span.TotalSeconds()) > 0.1) {
        target = TimeUnit::Seconds;
    }
    ConvertTo(target);
}

int GameTimeSpan::CompareTo(const GameTimeSpan& other) const { return CompareTo(other.ToTimeSpan()); }

int GameTimeSpan::CompareTo(TimeSpan other) const {
    const TimeSpan mine = ToTimeSpan();
    return mine < other ? -1 : (mine > other ? 1 : 0);
}

std::string GameTimeSpan::ToString() const { return WholeWithGroups(value) + UnitName(unit); }

GameTimeSpan GameTimeSpan::Parse(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    size_t length = 0;
    while (length < trimmed.size() && IsNumberChar(trimmed[length])) {
        ++length;
    }
    if (length == 0) {
        NotATimeSpan(text);
    }
    const std::string_view number = trimmed.substr(0, length);
    float value = 0;
    if (!ParseFloat(number, value)) {
        NotATimeSpan(text);
    }
    if (value == 0) {
        return Zero;
    }
    // Every copy of the number goes, wherever it stands ("10m10" leaves "m"), then every point.
    std::string rest;
    for (size_t at = 0; at < text.size();) {
        if (text.substr(at, number.size()) == number) {
            at += number.size();
        } else {
            if (text[at] != '.') {
                rest += text[at];
            }
            ++at;
        }
    }
    const std::string word = Lower(Trim(rest));
    for (const auto& entry : kUnitWords) {
        if (entry.word == word) {
            return GameTimeSpan(entry.unit, value);
        }
    }
    NotATimeSpan(text);
}

bool GameTimeSpan::TryParse(std::string_view text, GameTimeSpan& result) {
    try {
        result = Parse(text);
        return true;
    } catch (const std::invalid_argument&) {
        result = Zero;
        return false;
    }
}
