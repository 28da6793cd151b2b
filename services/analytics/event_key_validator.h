#pragma once

#include <array>
#include <string>
#include <string_view>

#include "services/analytics/validation.h"

namespace Corvane::Analytics {

// The naming rules every analytics name meets before it leaves the device: at most 40 characters of Latin
// letters, digits and underscores, and never starting with a prefix that a service keeps for itself.
class EventKeyValidator {
public:
    static constexpr size_t MaxLength = 40;
    static constexpr std::string_view validChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890_";
    static constexpr std::string_view replaceToUnderScore = ".-+ ";
    static constexpr std::string_view prefixMark = "X";
    static constexpr std::string_view invalidName = "Invalid";

    static Validation Validate(std::string_view name);
    static Validation ValidateWithoutAssertion(std::string_view name);

    // The prefixes in the order they are tested.
    const std::array<std::string, 4>& ProhibitedPrefixes() const { return prohibitedPrefixes; }

    static EventKeyValidator& Instance();

private:
    EventKeyValidator();
    Validation ValidateName(std::string_view name) const;

    std::array<std::string, 4> prohibitedPrefixes;
};

}  // namespace Corvane::Analytics
