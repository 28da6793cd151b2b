#pragma once

#include <string>
#include <string_view>

namespace Corvane {

// Percent-encoding (UTF-8 bytes as %XX, upper-case hex) for building links from outside text, so that no value
// can end a part of the link early or add parts of its own.
class UriEscape {
  public:
    // Keeps only the unreserved characters: letters, digits and - . _ ~. For query values and path segments.
    static std::string EscapeDataString(std::string_view text);
    // Also keeps @ and +, which an e-mail address carries, for the address part of a mail link.
    static std::string EscapeMailAddress(std::string_view address);

  private:
    static std::string Escape(std::string_view text, std::string_view alsoKept);
};

}  // namespace Corvane
