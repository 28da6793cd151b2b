#include "engine/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Below this many digits before the point a shortest text stays in fixed notation (it is also the most digits a
// value of the type needs to read back).
constexpr int kFloatFixedDigits = 9;
constexpr int kDoubleFixedDigits = 17;

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The text without surrounding white space; trailing NUL characters count as white space too.
std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && IsWhite(text[begin])) {
        ++begin;
    }
    size_t end = text.size();
    while (end > begin && (IsWhite(text[end - 1]) || text[end - 1] == '\0')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

template <typename T>
std::string FormatInteger(T value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <typename T>
bool ParseInteger(std::string_view text, T& value) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // Read the magnitude as unsigned, so the most negative value (one beyond the largest positive) parses.
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned magnitude = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return false;
    }
    constexpr Unsigned kLargest = static_cast<Unsigned>(std::numeric_limits<T>::max());
    if (negative) {
        if (magnitude > kLargest + 1) {
            return false;
        }
        value = magnitude == kLargest + 1 ? std::numeric_limits<T>::min() : -static_cast<T>(magnitude);
    } else {
        if (magnitude > kLargest) {
            return false;
        }
        value = static_cast<T>(magnitude);
    }
    return true;
}

template <typename T>
std::string FormatFloating(T value, int fixedDigits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // The shortest digits that read back to value, as d.ddde±x.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    bool negative = text[0] == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);

    int count = static_cast<int>(digits.size());
    int scale = exponent + 1;  // digits before the decimal point
    std::string out = negative ? "-" : "";
    if (scale > std::max(count, fixedDigits) || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        int shown = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (shown < 10) {
            out += '0';
        }
        out += std::to_string(shown);
    } else if (scale <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        out += digits;
        out.append(static_cast<size_t>(scale - count), '0');
    } else {
        out.append(digits, 0, static_cast<size_t>(scale));
        out += '.';
        out.append(digits, static_cast<size_t>(scale));
    }
    return out;
}

template <typename T>
bool ParseFloating(std::string_view text, T& value) {
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoringCase(body, "Infinity")) {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (EqualsIgnoringCase(body, "NaN")) {
        value = std::numeric_limits<T>::quiet_NaN();
        return true;
    }

    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    std::string integerDigits;
    std::string fractionDigits;
    while (i < body.size() && isDigit(body[i])) {
        integerDigits += body[i++];
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && isDigit(body[i])) {
            fractionDigits += body[i++];
        }
    }
    if (integerDigits.empty() && fractionDigits.empty()) {
        return false;
    }
    // The exponent is clamped far beyond any finite value, so an absurdly long one still reads as 0 or infinity.
    constexpr long kExponentLimit = 100000000;
    long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            exponentNegative = body[i] == '-';
            ++i;
        }
        if (i >= body.size() || !isDigit(body[i])) {
            return false;
        }
        while (i < body.size() && isDigit(body[i])) {
            exponent = std::min(exponent * 10 + (body[i++] - '0'), kExponentLimit);
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    if (i != body.size()) {
        return false;
    }

    std::string clean = negative ? "-" : "";
    clean += integerDigits.empty() ? "0" : integerDigits;
    if (!fractionDigits.empty()) {
        clean += '.';
        clean += fractionDigits;
    }
    clean += 'e';
    clean += std::to_string(exponent);
    T parsed{};
    auto result = std::from_chars(clean.data(), clean.data() + clean.size(), parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range: an infinity when the value is large, a zero when it is tiny.
        size_t firstNonZero = integerDigits.find_first_not_of('0');
        long magnitude;
        if (firstNonZero != std::string::npos) {
            magnitude = static_cast<long>(integerDigits.size() - firstNonZero) + exponent;
        } else {
            size_t fractionNonZero = fractionDigits.find_first_not_of('0');
            magnitude = fractionNonZero == std::string::npos ? 0 : exponent - static_cast<long>(fractionNonZero);
        }
        T limit = magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
        value = negative ? -limit : limit;
        return true;
    }
    if (result.ec != std::errc() || result.ptr != clean.data() + clean.size()) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

std::string FormatInt(int32_t value) {
    return FormatInteger(value);
}
std::string FormatLong(int64_t value) {
    return FormatInteger(value);
}
namespace {

std::string TenthsText(long long tenths) {
    const long long whole = std::llabs(tenths) / 10;
    const long long tenth = std::llabs(tenths) % 10;
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(whole);
    text += '.';
    text += std::to_string(tenth);
    return text;
}

}  // namespace

std::string FormatTenths(float value) {
    if (!std::isfinite(value)) {
        return FormatFloat(value);
    }
    // A float times ten is exact in a double, so only a true half is rounded away from zero.
    return TenthsText(std::llround(static_cast<double>(value) * 10.0));
}

std::string FormatTenthsDown(float value) {
    if (!std::isfinite(value)) {
        return FormatFloat(value);
    }
    // The shortest fixed digits that read back to value: 2.3f is "2.3", not 2.2999999523.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t point = text.find('.');
    long long tenths = 0;
    std::from_chars(text.data(), text.data() + (point == std::string_view::npos ? text.size() : point), tenths);
    tenths = std::llabs(tenths) * 10;
    bool fraction = false;
    if (point != std::string_view::npos && point + 1 < text.size()) {
        tenths += text[point + 1] - '0';
        fraction = text.find_first_not_of('0', point + 2) != std::string_view::npos;
    }
    if (value < 0) {
        // Down is away from zero below it.
        tenths = -(tenths + (fraction ? 1 : 0));
    }
    return TenthsText(tenths);
}

std::string FormatFloat(float value) {
    return FormatFloating(value, kFloatFixedDigits);
}
std::string FormatDouble(double value) {
    return FormatFloating(value, kDoubleFixedDigits);
}

bool TryParseInt(std::string_view text, int32_t& value) {
    return ParseInteger(text, value);
}
bool TryParseLong(std::string_view text, int64_t& value) {
    return ParseInteger(text, value);
}
bool TryParseFloat(std::string_view text, float& value) {
    return ParseFloating(text, value);
}
bool TryParseDouble(std::string_view text, double& value) {
    return ParseFloating(text, value);
}

bool TryParseBool(std::string_view text, bool& value) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "True")) {
        value = true;
        return true;
    }
    if (EqualsIgnoringCase(text, "False")) {
        value = false;
        return true;
    }
    return false;
}

}  // namespace engine
