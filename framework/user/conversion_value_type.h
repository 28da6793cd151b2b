#pragma once

#include <string>
#include <string_view>

namespace Corvane::User {

// Which measure the ad service reports as the conversion value.
enum class ConversionValueType { None = -1, Sessions = 0, AdImpressions = 1, Revenue = 2 };

std::string_view ConversionValueTypeName(ConversionValueType type);

// Turns the remote text that selects the conversion-value type into the type.
class ConversionValueTypeConverter {
public:
    // A member name in any letter case, or a member's number; false, with a warning, for anything else.
    static bool Convert(std::string_view text, ConversionValueType& type);
};

}  // namespace Corvane::User
