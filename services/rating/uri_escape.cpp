/*
 * Percent-encodes text byte by byte; both public functions share Escape and differ only in the
 * extra characters they keep.
 */
#include "services/rating/uri_escape.h"

namespace Corvane {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string UriEscape::EscapeDataString(std::string_view text) {
    return Escape(text, {});
}

std::string UriEscape::EscapeMailAddress(std::string_view address) {
    return Escape(address, "@+");
}

std::string UriEscape::Escape(std::string_view text, std::string_view alsoKept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        // Bytes from 0x80 up may be negative as char, and shifting them would give an index
        // outside kHex. As unsigned, 0xC3 gives 12 and 3, hence "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || alsoKept.find(ch) != std::string_view::npos) {
            escaped += ch;
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

}  // namespace Corvane
