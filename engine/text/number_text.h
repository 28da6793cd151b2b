#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Number and truth-value texts in the invariant culture, the one form every stored and logged number takes.
// Floating-point texts are the shortest that read back to the same value: 0.1f is "0.1", 1e10f is "1E+10",
// 1e-5 is "1E-05"; scientific form starts above 9 digits before the point for float and 17 for double, and below
// 0.0001. NaN and the infinities are "NaN", "Infinity" and "-Infinity".
std::string FormatInt(int32_t value);
std::string FormatLong(int64_t value);
std::string FormatFloat(float value);
std::string FormatDouble(double value);
// The one shown form of a value with one decimal ("{0:0.0}" of the invariant culture): the nearest tenth, halves
// away from zero, so 0.25f reads "0.3" and 1234.56f "1234.6".
std::string FormatTenths(float value);
// The value cut down to tenths as its shortest decimal text reads, so 2.3f reads "2.3" (never "2.2", whatever its
// binary form) and 2.57f "2.5".
std::string FormatTenthsDown(float value);

// Parsers accept surrounding white space and an optional leading sign; floating-point texts also a decimal point and
// an exponent ("1.5", ".5", "5.", "-1E+10"), and "NaN" and "Infinity" in any case. An integer out of range does not
// parse; a floating-point text beyond the range reads as an infinity. On failure value is left unchanged.
bool TryParseInt(std::string_view text, int32_t& value);
bool TryParseLong(std::string_view text, int64_t& value);
bool TryParseFloat(std::string_view text, float& value);
bool TryParseDouble(std::string_view text, double& value);
// "True" and "False" in any case, surrounding white space allowed.
bool TryParseBool(std::string_view text, bool& value);

}  // namespace engine
