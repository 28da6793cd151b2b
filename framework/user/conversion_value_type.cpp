#include "framework/user/conversion_value_type.h"

#include <algorithm>
#include <cctype>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/text/number_text.h"

namespace Corvane::User {
namespace {

constexpr ConversionValueType kMembers[] = {ConversionValueType::None, ConversionValueType::Sessions,
                                            ConversionValueType::AdImpressions, ConversionValueType::Revenue};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string_view ConversionValueTypeName(ConversionValueType type) {
    switch (type) {
        case ConversionValueType::None:
            return "None";
        case ConversionValueType::Sessions:
            return "Sessions";
        case ConversionValueType::AdImpressions:
            return "AdImpressions";
        case ConversionValueType::Revenue:
            return "Revenue";
    }
    return "None";
}

bool ConversionValueTypeConverter::Convert(std::string_view text, ConversionValueType& type) {
    const std::string_view name = Trimmed(text);
    for (ConversionValueType member : kMembers) {
        if (SameIgnoringCase(name, ConversionValueTypeName(member))) {
            type = member;
            return true;
        }
    }
    int32_t number = 0;
    if (engine::TryParseInt(name, number)) {
        for (ConversionValueType member : kMembers) {
            if (static_cast<int32_t>(member) == number) {
                type = member;
                return true;
            }
        }
    }
    engine::Log::Warning(engine::Format("Cannot convert: \"{0}\" to ConversionValueType.", text));
    return false;
}

}  // namespace Corvane::User
