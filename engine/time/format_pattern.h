#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::detail {

// Pieces shared by the custom date and time-span formats.

// How many times the character at `at` repeats from there.
inline size_t RepeatCount(std::string_view format, size_t at) {
    size_t n = 1;
    while (at + n < format.size() && format[at + n] == format[at]) {
        ++n;
    }
    return n;
}

// Copies the literal that starts at `at` (a quoted text, or one character after a backslash) to out; returns the
// index after it, or npos when the literal is not closed.
inline size_t AppendLiteral(std::string_view format, size_t at, std::string& out) {
    const char c = format[at];
    if (c == '\\') {
        if (at + 1 >= format.size()) {
            return std::string_view::npos;
        }
        out += format[at + 1];
        return at + 2;
    }
    size_t j = at + 1;
    for (; j < format.size() && format[j] != c; ++j) {
        if (format[j] == '\\' && j + 1 < format.size()) {
            ++j;
        }
        out += format[j];
    }
    return j >= format.size() ? std::string_view::npos : j + 1;
}

}  // namespace engine::detail
