#include "services/analytics/event_key_validator.h"

#include "sdk/engine_analytics.h"

namespace Corvane::Analytics {
namespace {

// One character of the name as written: a whole UTF-8 sequence, or a single byte that is not one.
std::string_view NextCharacter(std::string_view text, size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + length > text.size()) {
        length = 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            length = 1;
            break;
        }
    }
    return text.substr(at, length);
}

}  // namespace

std::string Validation::ToString() const {
    std::string text;
    for (size_t i = 0; i < errors.size(); ++i) {
        text += i == 0 ? "" : "\n";
        text += errors[i];
    }
    return text;
}

EventKeyValidator::EventKeyValidator()
    : prohibitedPrefixes{"firebase_", "google_", "ga_", std::string(sdk::EngineAnalytics::ReservedPrefix)} {}

EventKeyValidator& EventKeyValidator::Instance() {
    static EventKeyValidator validator;
    return validator;
}

Validation EventKeyValidator::Validate(std::string_view name) { return Instance().ValidateName(name); }

Validation EventKeyValidator::ValidateWithoutAssertion(std::string_view name) { return Instance().ValidateName(name); }

Validation EventKeyValidator::ValidateName(std::string_view name) const {
    Validation result;
    std::string& out = result.validName;
    out.reserve(name.size());
    for (size_t at = 0; at < name.size();) {
        std::string_view c = NextCharacter(name, at);
        at += c.size();
        if (c.size() == 1 && replaceToUnderScore.find(c[0]) != std::string_view::npos) {
            out += '_';
            result.errors.push_back("Wrong char:" + std::string(c));
        } else if (c.size() == 1 && validChars.find(c[0]) != std::string_view::npos) {
            out += c[0];
        } else {
            result.errors.push_back("Wrong char:" + std::string(c));
        }
    }
    for (const std::string& prefix : prohibitedPrefixes) {
        if (out.starts_with(prefix)) {
            out = std::string(prefixMark) + out;  // insert(0, ...) trips a false -Wrestrict in GCC 12
            result.errors.push_back("Invalid prefix:" + prefix);
        }
    }
    if (out.empty()) {
        out = invalidName;
        result.errors.push_back("Name is empty");
    } else if (out.size() > MaxLength) {
        out.resize(MaxLength);
        result.errors.push_back("Name is too long");
    }
    return result;
}

}  // namespace Corvane::Analytics
